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

// The statement is sized once and filled in place, each piece copied once, because the run
// builds a thousand of them. One too long for a text ends the run with error 15 when it is
// sized, as joining its pieces would.
Text RouteStatement(std::int16_t routeNumber, const Text& interfaceName) {
    static constexpr unsigned char kKeyword[] = {'R', 'O', 'U', 'T', 'E', ' '};
    static constexpr unsigned char kThrough[] = {'/', '3', '2', ' ', 'T', 'H', 'R', 'O', 'U', 'G', 'H', '='};
    constexpr int kShortestHostAddress = 7;
    // The host address is copied with all its room, whatever its length: what lies beyond its
    // end stays within the statement and is then covered by the rest.
    static_assert(kHostAddressRoom <= kShortestHostAddress + static_cast<int>(sizeof kThrough));
    unsigned char host[kHostAddressRoom];
    const int hostLength = PutHostAddress(routeNumber, host);
    Text statement(static_cast<int>(sizeof kKeyword) + hostLength + static_cast<int>(sizeof kThrough) +
                   interfaceName.Size());
    unsigned char* out = statement.MutableBytes();
    __builtin_memcpy(out, kKeyword, sizeof kKeyword);
    out += sizeof kKeyword;
    __builtin_memcpy(out, host, sizeof host);
    out += hostLength;
    __builtin_memcpy(out, kThrough, sizeof kThrough);
    out += sizeof kThrough;
    __builtin_memcpy(out, interfaceName.Bytes(), static_cast<std::size_t>(interfaceName.Size()));
    return statement;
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
    for (std::int16_t routeNumber = 1; routeNumber <= limit; ++routeNumber) {
        WriteLine(RouteStatement(routeNumber, run.InterfaceName));
    }
    return run.ExitStatus;
}

}  // namespace tarvelin
