// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The module's entry: the page hands the command tail over byte by byte, already in code page
// 437, and then calls run; each run gets a fresh instance of the module.
#include "generator/run.h"
#include "port/platform.h"

namespace {

constinit tarvelin::CommandTail tail;

}  // namespace

extern "C" {

// Returns 1 while the tail takes more, 0 once it is full: the page converts no further, so that
// a paste of any length costs no more than the run can take.
__attribute__((export_name("append_to_command_tail"))) int AppendToCommandTail(unsigned char byte) {
    return tail.Append(byte) ? 1 : 0;
}

__attribute__((export_name("run"))) void Run() {
    platform::HoldOffBreak();
    platform::EndProcess(tarvelin::RunProgram(tail));
}
}
