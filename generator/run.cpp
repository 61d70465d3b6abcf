// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The run: defaults, the command tail, help and parameters, then the header line and the routes.
#include "generator/run.h"

#include "generator/steps.h"
#include "port/platform.h"

namespace tarvelin {
namespace {

void Write(const unsigned char* bytes, int count) {
    const int refused = platform::WriteStandardOutput(bytes, static_cast<std::size_t>(count));
    if (refused != 0) {
        FatalError(refused);
    }
}

// The tail without its trailing blanks and upper-cased (the room it was handed over in has
// dropped the leading ones); a tail too long for a text ends the run before anything is written.
Text NormalizedCommandTail(const unsigned char* tail, std::size_t length) {
    // cppcheck-suppress knownConditionTrueFalse ; the room holds one byte more than a text
    if (length > static_cast<std::size_t>(Text::kMaxLength)) {
        FatalError(kTextTooLong);
    }
    return UpperCase(RightTrim(Text(tail, static_cast<int>(length))));
}

Text HeaderLine(const RunState& run) {
    constexpr int kCountDigits = 7;
    return Concatenate("; Creating", DecimalText(ToExtended(run.routeCount), kCountDigits), " routes for interface ",
                       run.interfaceName);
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

// The route statements of a run differ only in their host addresses, and one address from the
// next mostly in its last digits, so the statement written last is kept and the next address put
// into it; the statement is joined anew from its pieces only when the address changes length.
class RouteStatement {
public:
    explicit RouteStatement(const Text& interfaceName) : interfaceName_(interfaceName) {}

    // The statement of this route, valid until the next call.
    const Text& Of(std::int16_t routeNumber) {
        unsigned char host[kHostAddressRoom];
        const int hostLength = PutHostAddress(routeNumber, host);
        if (hostLength == hostLength_) {
            CopyAddress(text_.MutableBytes() + kKeywordLength, host, hostLength);
        } else {
            text_ = Concatenate(kKeyword, Text(host, hostLength), "/32 THROUGH=", interfaceName_);
            hostLength_ = hostLength;
        }
        return text_;
    }

private:
    const Text& interfaceName_;
    Text text_;
    int hostLength_ = 0;
};

}  // namespace

void WriteLine(const Text& text) {
    static constexpr unsigned char kLineEnd[] = {0x0D, 0x0A};
    if (text.Size() > 0) {
        Write(text.Bytes(), text.Size());
    }
    Write(kLineEnd, sizeof kLineEnd);
}

std::uint8_t RunProgram(const unsigned char* tail, std::size_t length) {
    RunState run{"LAN", kMaxRouteCount, Text()};
    SetPlace(kPlaceCommandTail);
    run.commandTail = NormalizedCommandTail(tail, length);
    if (const StepResult help = ShowHelpIfAsked(run); help.EndsRun()) {
        return help.Status();
    }
    if (Length(run.commandTail) > 0) {
        if (const StepResult parameters = InterpretParameters(run); parameters.EndsRun()) {
            return parameters.Status();
        }
    }
    if (run.routeCount > kMaxRouteCount) {
        run.routeCount = kMaxRouteCount;
    }
    SetPlace(kPlaceHeaderLine);
    WriteLine(HeaderLine(run));
    SetPlace(kPlaceRouteStatement);
    const std::int16_t limit = run.routeCount;
    RouteStatement statement(run.interfaceName);
    for (std::int16_t routeNumber = 1; routeNumber <= limit; ++routeNumber) {
        WriteLine(statement.Of(routeNumber));
    }
    return platform::kStatusDone;
}

}  // namespace tarvelin
