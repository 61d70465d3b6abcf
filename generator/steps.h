// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The steps one run of the route generator is made of, and what they share: the state of the
// run, the places the fatal report names, the one way a step writes output, the host address of
// a route, the help check and the parameter interpretation. The generator's own, and its tests';
// no platform includes this header.
#pragma once

#include <cstdint>

#include "textops/textops.h"

namespace tarvelin {

// What the steps read and change: the interface and the route count, from their defaults to what
// the parameters make of them, and the command tail they are read from.
struct RunState {
    Text interfaceName;
    std::int16_t routeCount;
    Text commandTail;
};

// The router takes at most this many routes.
inline constexpr std::int16_t kMaxRouteCount = 1000;

// What a step of the run gives back: that the run goes on, or the exit status it ends with.
class StepResult {
public:
    static constexpr StepResult GoOn() { return StepResult(false, 0); }
    static constexpr StepResult EndRun(std::uint8_t status) { return StepResult(true, status); }

    [[nodiscard]] constexpr bool EndsRun() const { return endsRun_; }
    [[nodiscard]] constexpr std::uint8_t Status() const { return status_; }

private:
    constexpr StepResult(bool endsRun, std::uint8_t status) : endsRun_(endsRun), status_(status) {}

    bool endsRun_;
    std::uint8_t status_;
};

// The places of the statements that can fail, as the fatal report names them.
enum Place : int {
    kPlaceCommandTail = 10,
    kPlaceHelpScreen = 20,
    kPlaceSingleCount = 30,
    kPlaceFirstCount = 31,
    kPlaceSecondCount = 32,
    kPlaceParameterMessage = 40,
    kPlaceHeaderLine = 50,
    kPlaceRouteStatement = 60,
};

// The text, then carriage return and line feed, each with its own write request and nothing
// held back. A refused write ends the run through FatalError.
void WriteLine(const Text& text);

// "10.b.c.d" for the low 24 bits of n (the low 16 from -32768 to -1), as the number's
// hexadecimal spelling gives them; 7 to 14 characters.
Text HostAddressText(std::int32_t n);

// The longest address, 14 characters, and the bytes beyond it that PutHostAddress may write.
inline constexpr int kHostAddressRoom = 16;
// The same characters at `out`, and undefined ones after them up to kHostAddressRoom; returns
// how many belong to the address.
int PutHostAddress(std::int32_t n, unsigned char* out);

// A "?" anywhere in the command tail writes the help screen and ends the run with status 0.
StepResult ShowHelpIfAsked(const RunState& run);

// Takes the interface and the route count from a non-empty command tail, or writes why it
// cannot and ends the run with status 1.
StepResult InterpretParameters(RunState& run);

}  // namespace tarvelin
