// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// What a platform's program entry calls of the route generator: the room it hands the command
// tail over in, and the run on that tail. The run's own steps are the generator's
// (generator/steps.h).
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

// What a platform runs instead, where its users ask for the help screen or the version in the
// system's own way (Linux and Windows: "--help", "--version"); the command tail has no part in
// either. The help screen is the one a "?" shows, byte for byte; the version notice is the
// program's name and version, then its licence. Each returns the exit status.
std::uint8_t RunHelpScreen();
std::uint8_t RunVersionNotice();

}  // namespace tarvelin
