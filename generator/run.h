// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The state of one run of the route generator, the command tail it starts from, the one way it
// writes output, and the pieces the run is made of: the host address of a route, the help check
// and the parameter interpretation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textops/textops.h"

namespace tarvelin {

// Room for the command tail that a platform hands over byte by byte: what follows the program
// name, without the blanks it begins with. The room takes one byte more than the longest text, so
// that a longer tail, however long the platform's own, still shows the run that it is too long
// (error 15). A platform whose command line is shorter by its nature (DOS: 127 bytes) keeps a
// smaller room; the rule is the same.
inline constexpr std::size_t kCommandTailRoom = Text::kMaxLength + 1;

template <std::size_t Room>
class CommandTailRoom {
public:
    static_assert(Room <= kCommandTailRoom, "beyond one byte more than a text, no byte of a tail changes the run");

    // Takes the next byte, unless it is a leading blank or the room is full. Returns whether the
    // room takes more: once it is full, nothing that follows can change the run.
    bool Append(unsigned char byte) noexcept {
        if (length_ == Room) {
            return false;
        }
        if (length_ > 0 || byte != kBlank) {
            bytes_[length_++] = byte;
        }
        return length_ < Room;
    }

    [[nodiscard]] const unsigned char* Bytes() const noexcept { return bytes_; }
    [[nodiscard]] std::size_t Length() const noexcept { return length_; }

private:
    std::size_t length_ = 0;
    // Only the first length_ bytes are ever read; filling the rest with zeros makes a room with
    // static storage a constant, which needs no start-up code (DOS and Windows have none).
    unsigned char bytes_[Room] = {};
};

using CommandTail = CommandTailRoom<kCommandTailRoom>;

// The whole run, from the defaults to the exit status it ends with, on the bytes of a tail room;
// a tail longer than a text ends the run with error 15 before anything is written.
std::uint8_t RunProgram(const unsigned char* tail, std::size_t length);

template <std::size_t Room>
std::uint8_t RunProgram(const CommandTailRoom<Room>& tail) {
    return RunProgram(tail.Bytes(), tail.Length());
}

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
