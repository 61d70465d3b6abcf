// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The DOS program entry, reached from the start-up code.
#include "generator/run.h"
#include "platform/dos/dos.h"
#include "port/platform.h"

extern "C" {
// Placed by the linker script at offset 0, where the prefix lies; an address the compiler knows
// as a symbol, not as the null pointer that it is in C++ terms.
extern const platform::dos::ProgramSegmentPrefix programSegmentPrefix;
}

namespace {

// DOS holds no longer command tail than its prefix has room for.
constinit tarvelin::CommandTailRoom<sizeof programSegmentPrefix.tail> tail;

}  // namespace

void TarvelinDosMain() {
    platform::dos::HookCriticalErrors();
    platform::HoldOffBreak();
    // The count may say more than the field holds (a hand-made EXEC can give any byte): no byte
    // beyond the field's 127 is read, whatever the count says.
    for (std::uint8_t i = 0; i < programSegmentPrefix.tailLength && i < sizeof programSegmentPrefix.tail &&
                             tail.Append(programSegmentPrefix.tail[i]);
         ++i) {
    }
    platform::EndProcess(tarvelin::RunProgram(tail));
}
