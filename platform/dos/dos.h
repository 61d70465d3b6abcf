// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// What the DOS program entry needs of the DOS layer beyond the common platform interface.
#pragma once

#include <cstdint>

extern "C" {
// Called by the start-up code once DOS, memory and processor have passed their checks; ends the
// process itself.
[[noreturn]] void TarvelinDosMain();
}

namespace platform::dos {

// The program segment prefix, the 256 bytes that DOS puts before a program, at offset 0 of its
// segment. Of DOS's own bookkeeping the program reads only the command tail: what followed the
// program name, the blank before the first parameter included, ended by a carriage return that
// the count leaves out.
struct ProgramSegmentPrefix {
    std::uint8_t systemArea[0x80];  // vectors, handles, environment and the two file control blocks
    std::uint8_t tailLength;
    unsigned char tail[0x7F];
};
static_assert(sizeof(ProgramSegmentPrefix) == 0x100, "DOS loads a .COM program at offset 100h, past the prefix");

// From now on DOS asks the user nothing on a critical error; the failed write reports it.
void HookCriticalErrors();

}  // namespace platform::dos
