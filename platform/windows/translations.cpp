// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The Windows layer's translations that need nothing of Windows: the command line into the run's
// tail, and Windows error codes into the refused-write numbers.
#include "platform/windows/translations.h"

#include "platform/code_page_437.h"
#include "platform/refusals.h"

namespace platform::windows {
namespace {

constexpr unsigned kFirstHighSurrogate = 0xD800;
constexpr unsigned kFirstLowSurrogate = 0xDC00;
constexpr unsigned kPastLowSurrogates = 0xE000;

bool EndsProgramName(char16_t c) { return c == u' ' || c == u'\t'; }

bool IsHighSurrogate(char16_t c) { return c >= kFirstHighSurrogate && c < kFirstLowSurrogate; }

bool IsLowSurrogate(char16_t c) { return c >= kFirstLowSurrogate && c < kPastLowSurrogates; }

// The character that ends the program name, or the line's end.
const char16_t* PastProgramName(const char16_t* line) {
    bool quoted = false;
    for (; *line != 0; ++line) {
        if (*line == u'"') {
            quoted = !quoted;
        } else if (!quoted && EndsProgramName(*line)) {
            break;
        }
    }
    return line;
}

// Past the blanks and tabs that part the arguments, as the C runtime parts them.
const char16_t* PastSeparators(const char16_t* c) {
    while (EndsProgramName(*c)) {
        ++c;
    }
    return c;
}

}  // namespace

void HandOverTail(const char16_t* line, tarvelin::CommandTail& tail) {
    for (const char16_t* c = PastProgramName(line); *c != 0; ++c) {
        // A character beyond the first 65,536 is one stand-in, not two.
        const bool pair = IsHighSurrogate(c[0]) && IsLowSurrogate(c[1]);
        if (!tail.Append(pair ? kStandIn : CodePage437Byte(*c))) {
            return;
        }
        if (pair) {
            ++c;
        }
    }
}

Request RequestInCommandLine(const char16_t* line) {
    const char16_t* begin = PastSeparators(PastProgramName(line));
    const char16_t* end = begin;
    while (*end != 0 && !EndsProgramName(*end)) {
        ++end;
    }
    return *PastSeparators(end) == 0 ? RequestOf(begin, end) : Request::kRun;
}

// Windows numbers its first error codes as DOS numbers its extended errors, so those read through
// the DOS table; of the newer codes only the two disk-full ones name a cause of their own.
int RefusalForWindowsError(std::uint32_t code) {
    constexpr std::uint32_t kLastDosNumberedError = 33;  // ERROR_LOCK_VIOLATION
    constexpr std::uint32_t kHandleDiskFull = 39;        // ERROR_HANDLE_DISK_FULL
    constexpr std::uint32_t kDiskFullError = 112;        // ERROR_DISK_FULL
    if (code >= 1 && code <= kLastDosNumberedError) {
        return RefusalForExtendedError(static_cast<std::uint16_t>(code));
    }
    if (code == kHandleDiskFull || code == kDiskFullError) {
        return kDiskFull;
    }
    return kAccessDenied;
}

}  // namespace platform::windows
