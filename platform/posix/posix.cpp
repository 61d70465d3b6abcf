// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The platform layer on POSIX systems: the command tail joined from the argument vector (read
// as UTF-8 where the locale says so), standard output through write(2), SIGINT held off, a
// file-size limit taken as a full disk.
#include "platform/posix/posix.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <langinfo.h>
#include <sys/select.h>
#include <unistd.h>

#include "platform/code_page_437.h"
#include "platform/refusals.h"
#include "port/platform.h"

namespace platform {
namespace {

int RefusalForWriteError(int error) {
    switch (error) {
        case EBADF: return kInvalidHandle;
        case EACCES:
        case EPERM: return kAccessDenied;
        case EROFS: return kWriteProtected;
        case ENXIO:
        case ENODEV: return kUnknownUnit;
        case EIO: return kDeviceIoError;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return kDiskFull;
        default: return kAccessDenied;
    }
}

// Standard output may have been left non-blocking by whoever opened it. (select rather than
// poll: the one descriptor needs no more, and poll would be the program's only C library call
// with a checked variant that hardening looks for.)
void WaitUntilWritable() {
    int ready = 0;
    do {
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(STDOUT_FILENO, &writable);
        ready = select(STDOUT_FILENO + 1, nullptr, &writable, nullptr, nullptr);
    } while (ready < 0 && errno == EINTR);
}

// The rest of a request whose first write did not take it whole; `n` is what that write
// returned.
int WriteRemainder(const unsigned char* bytes, std::size_t count, ssize_t n) {
    std::size_t written = 0;
    for (;;) {
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            if (written == count) {
                return 0;
            }
        } else if (n == 0) {
            return kDiskFull;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitUntilWritable();
        } else if (errno != EINTR) {
            return RefusalForWriteError(errno);
        }
        n = write(STDOUT_FILENO, bytes + written, count - written);
    }
}

}  // namespace

namespace posix {
namespace {

constexpr unsigned char kAsciiEnd = 0x80;

bool HoldsNonAscii(const unsigned char* argument) {
    for (; *argument != 0; ++argument) {
        if (*argument >= kAsciiEnd) {
            return true;
        }
    }
    return false;
}

// Written here rather than called from the C library: every function the program imports costs
// each run a symbol lookup at start-up, whether the run calls it or not, and strcmp, chosen by
// the processor, costs more than most.
bool SameText(const char* a, const char* b) {
    for (; *a == *b; ++a, ++b) {
        if (*a == '\0') {
            return true;
        }
    }
    return false;
}

// ASCII letters alike in either case; `lower` is lower case.
bool SameLetters(const char* text, const char* end, const char* lower) {
    constexpr char kCaseBit = 0x20;
    for (; text != end; ++text, ++lower) {
        const char c = (*text >= 'A' && *text <= 'Z') ? static_cast<char>(*text | kCaseBit) : *text;
        if (c != *lower) {
            return false;
        }
    }
    return *lower == '\0';
}

// The name of the locale that LC_CTYPE takes, as POSIX ranks the variables: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty; null when none is.
const char* CharacterTypeLocaleName() {
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* variable : kVariables) {
        const char* name = std::getenv(variable);
        if (name != nullptr && *name != '\0') {
            return name;
        }
    }
    return nullptr;
}

// Whether a locale name's codeset, the part between "." and an "@modifier" or the end
// (language[_territory][.codeset][@modifier]), is UTF-8, spelled "UTF-8" or "utf8" in any case.
bool NamesUtf8Codeset(const char* name) {
    const char* codeset = name;
    while (*codeset != '\0' && *codeset != '.') {
        ++codeset;
    }
    if (*codeset == '\0') {
        return false;
    }
    ++codeset;
    const char* end = codeset;
    while (*end != '\0' && *end != '@') {
        ++end;
    }
    return SameLetters(codeset, end, "utf-8") || SameLetters(codeset, end, "utf8");
}

// Whether the locale's character set is UTF-8, asked at most once and only for an argument
// beyond ASCII, which reads the same in every character set: loading the locale costs about
// 60,000 instructions, as much as a third of a whole run. With no locale variable set (cron,
// `env -i`, many containers) it is the C locale, as POSIX has it, whatever the C library would
// take by itself (musl takes C.UTF-8), so that every Linux program reads such a run alike. When
// the C library cannot load the locale (it is not installed, its name is spelled in a way the C
// library does not know, or the memory for it was refused), the locale's name decides: its
// codeset says UTF-8 or it does not. So a refused memory request never changes what the run
// writes.
class Locale {
public:
    bool IsUtf8() {
        if (!asked_) {
            const char* name = CharacterTypeLocaleName();
            if (name != nullptr) {
                utf8_ = std::setlocale(LC_CTYPE, "") != nullptr ? SameText(nl_langinfo(CODESET), "UTF-8")
                                                                 : NamesUtf8Codeset(name);
            }
            asked_ = true;
        }
        return utf8_;
    }

private:
    bool asked_ = false;
    bool utf8_ = false;
};

// The character of the UTF-8 sequence at `c`, and how many bytes it takes; 0 bytes for a
// sequence that is not valid UTF-8 (a stray or missing continuation byte, an overlong form, a
// surrogate, a value beyond U+10FFFF).
struct Decoded {
    std::uint32_t codePoint;
    int length;
};

Decoded DecodeUtf8(const unsigned char* c) {
    constexpr unsigned char kContinuationMask = 0xC0;
    constexpr unsigned char kContinuation = 0x80;
    struct Form {
        unsigned char leadMask;
        unsigned char lead;
        std::uint32_t smallest;
    };
    // By length: the lead byte's marker bits, and the smallest character that needs the length.
    constexpr Form kForms[] = {{0xE0, 0xC0, 0x80}, {0xF0, 0xE0, 0x800}, {0xF8, 0xF0, 0x10000}};
    constexpr std::uint32_t kFirstSurrogate = 0xD800;
    constexpr std::uint32_t kPastSurrogates = 0xE000;
    constexpr std::uint32_t kPastUnicode = 0x110000;
    constexpr int kBitsPerContinuation = 6;
    if (c[0] < kAsciiEnd) {
        return {c[0], 1};
    }
    for (int extra = 1; extra <= 3; ++extra) {
        const Form& form = kForms[extra - 1];
        if ((c[0] & form.leadMask) != form.lead) {
            continue;
        }
        std::uint32_t codePoint = c[0] & static_cast<unsigned char>(~form.leadMask);
        for (int i = 1; i <= extra; ++i) {
            if ((c[i] & kContinuationMask) != kContinuation) {
                return {0, 0};
            }
            codePoint = (codePoint << kBitsPerContinuation) | (c[i] & static_cast<unsigned char>(~kContinuationMask));
        }
        const bool surrogate = codePoint >= kFirstSurrogate && codePoint < kPastSurrogates;
        if (codePoint < form.smallest || surrogate || codePoint >= kPastUnicode) {
            return {0, 0};
        }
        return {codePoint, extra + 1};
    }
    return {0, 0};
}

bool IsValidUtf8(const unsigned char* argument) {
    while (*argument != 0) {
        const int length = DecodeUtf8(argument).length;
        if (length == 0) {
            return false;
        }
        argument += length;
    }
    return true;
}

// Each returns whether the tail takes more.
bool HandOverBytes(const unsigned char* argument, tarvelin::CommandTail& tail) {
    for (; *argument != 0; ++argument) {
        if (!tail.Append(*argument)) {
            return false;
        }
    }
    return true;
}

bool HandOverCharacters(const unsigned char* argument, tarvelin::CommandTail& tail) {
    while (*argument != 0) {
        const Decoded character = DecodeUtf8(argument);
        if (!tail.Append(CodePage437Byte(character.codePoint))) {
            return false;
        }
        argument += character.length;
    }
    return true;
}

}  // namespace

void JoinArguments(int argc, char** argv, tarvelin::CommandTail& tail) {
    Locale locale;
    for (int i = 1; i < argc; ++i) {
        const auto* argument = reinterpret_cast<const unsigned char*>(argv[i]);
        if (i > 1 && !tail.Append(tarvelin::kBlank)) {
            return;
        }
        const bool characters = HoldsNonAscii(argument) && locale.IsUtf8() && IsValidUtf8(argument);
        if (!(characters ? HandOverCharacters(argument, tail) : HandOverBytes(argument, tail))) {
            return;
        }
    }
}

Request RequestInArguments(int argc, char** argv) {
    if (argc != 2) {
        return Request::kRun;
    }
    const char* end = argv[1];
    while (*end != 0) {
        ++end;
    }
    return RequestOf(argv[1], end);
}

// Left to its default, SIGXFSZ kills the process at the write that crosses a file-size limit
// (ulimit -f): no report, status 153, a line cut short. Ignored, that write takes what fits and
// the next one fails with EFBIG, which the run reports as a full disk.
void TakeFileSizeLimitAsFullDisk() { (void)std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace posix

// One request as the program sees it; the system may take it in pieces (pipes do), and a signal
// may interrupt it, so it goes on until every byte is written or the system refuses. Nearly
// every request is taken whole at once, and that road is kept short.
int WriteStandardOutput(const unsigned char* bytes, std::size_t count) {
    const ssize_t n = write(STDOUT_FILENO, bytes, count);
    if (n == static_cast<ssize_t>(count)) {
        return 0;
    }
    return WriteRemainder(bytes, count, n);
}

// Setting a standard signal's disposition cannot fail.
void HoldOffBreak() { (void)std::signal(SIGINT, SIG_IGN); }

}  // namespace platform
