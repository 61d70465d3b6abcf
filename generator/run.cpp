// The run: defaults, the command tail, help and parameters, then the header line and the routes.
#include "generator/run.h"

#include "platform/platform.h"

namespace tarvelin {
namespace {

void Write(const unsigned char* bytes, int count) {
    const int refused = platform::WriteStandardOutput(bytes, static_cast<std::size_t>(count));
    if (refused != 0) {
        FatalError(refused);
    }
}

// The tail without its leading blanks, trimmed and upper-cased; a tail too long for a text ends
// the run before anything is written.
Text NormalizedCommandTail(const unsigned char* tail, std::size_t length) {
    std::size_t first = 0;
    while (first < length && tail[first] == kBlank) {
        ++first;
    }
    // cppcheck-suppress knownConditionTrueFalse ; a platform's tail can be longer than a text
    if (length - first > static_cast<std::size_t>(Text::kMaxLength)) {
        FatalError(kTextTooLong);
    }
    const Text raw(tail + first, static_cast<int>(length - first));
    return UpperCase(RightTrim(LeftTrim(raw)));
}

Text HeaderLine(const RunState& run) {
    constexpr int kCountDigits = 7;
    return Concatenate("; Creating", DecimalText(ToExtended(run.RouteCount), kCountDigits), " routes for interface ",
                       run.InterfaceName);
}

constexpr char kKeyword[] = "ROUTE ";
constexpr int kKeywordLength = static_cast<int>(sizeof kKeyword) - 1;

// An address has 7 to 14 characters: two overlapping fixed-size copies cover it, and each
// compiles to one load and one store.
void CopyAddress(unsigned char* to, const unsigned char* from, int length) {
    constexpr int kWord = 8;
    constexpr int kHalfWord = 4;
    if (length >= kWord) {
        __builtin_memcpy(to, from, kWord);
        __builtin_memcpy(to + length - kWord, from + length - kWord, kWord);
    } else {
        __builtin_memcpy(to, from, kHalfWord);
        __builtin_memcpy(to + length - kHalfWord, from + length - kHalfWord, kHalfWord);
    }
}

// The statement written last, and the length of its host address.
struct LastStatement {
    Text text;
    int hostLength = 0;
};

// The route statements of a run differ only in their host addresses, and one address from the
// next mostly in its last digits, so the statement written last is kept and the next address put
// into it; the statement is joined anew from its pieces only when the address changes length.
const Text& RouteStatement(LastStatement& last, std::int16_t routeNumber, const Text& interfaceName) {
    unsigned char host[kHostAddressRoom];
    const int hostLength = PutHostAddress(routeNumber, host);
    if (hostLength == last.hostLength) {
        CopyAddress(last.text.MutableBytes() + kKeywordLength, host, hostLength);
    } else {
        last.text = Concatenate(kKeyword, Text(host, hostLength), "/32 THROUGH=", interfaceName);
        last.hostLength = hostLength;
    }
    return last.text;
}

}  // namespace

void WriteLine(const Text& text) {
    static constexpr unsigned char kLineEnd[] = {0x0D, 0x0A};
    if (text.Size() > 0) {
        Write(text.Bytes(), text.Size());
    }
    Write(kLineEnd, sizeof kLineEnd);
}

std::uint8_t RunProgram(const unsigned char* tail, std::size_t length) {
    RunState run{"LAN", kMaxRouteCount, Text(), platform::kStatusDone};
    SetPlace(kPlaceCommandTail);
    run.CommandTail = NormalizedCommandTail(tail, length);
    if (ShowHelpIfAsked(run) == Next::kEndRun) {
        return run.ExitStatus;
    }
    if (Length(run.CommandTail) > 0 && InterpretParameters(run) == Next::kEndRun) {
        return run.ExitStatus;
    }
    if (run.RouteCount > kMaxRouteCount) {
        run.RouteCount = kMaxRouteCount;
    }
    SetPlace(kPlaceHeaderLine);
    WriteLine(HeaderLine(run));
    SetPlace(kPlaceRouteStatement);
    const std::int16_t limit = run.RouteCount;
    LastStatement last;
    for (std::int16_t routeNumber = 1; routeNumber <= limit; ++routeNumber) {
        WriteLine(RouteStatement(last, routeNumber, run.InterfaceName));
    }
    return run.ExitStatus;
}

}  // namespace tarvelin
