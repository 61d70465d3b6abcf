// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The Windows program entry, where the linker starts the process: there is no C runtime to call
// a main. Windows needs no start-up check of its own, so the run starts at once.
#include <windows.h>

#include "generator/run.h"
#include "platform/windows/translations.h"
#include "port/platform.h"

namespace {

constinit tarvelin::CommandTail tail;

}  // namespace

// The wide command line: the narrow one has been through the ANSI code page, which turns
// accented letters and box characters into other bytes.
extern "C" [[noreturn]] void TarvelinWindowsEntry() {
    platform::HoldOffBreak();
    const auto* line = reinterpret_cast<const char16_t*>(GetCommandLineW());
    platform::AnswerRequest(platform::windows::RequestInCommandLine(line));
    platform::windows::HandOverTail(line, tail);
    platform::EndProcess(tarvelin::RunProgram(tail));
}
