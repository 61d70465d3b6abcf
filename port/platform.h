// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The core's port: what the core needs of the machine it runs on. Each platform in platform/
// (posix/, dos/, windows/ and wasm/, the web page) implements these few functions with its own
// system calls; the core reaches the operating system only through them, and includes nothing of
// platform/. The interface speaks in bytes and numbers, never in routes.
//
// Every platform's program entry has the same shape: it makes its own start-up checks (DOS:
// version, memory, processor), readies the machine for the run (HoldOffBreak, and whatever its
// writes need, such as the DOS critical-error hook), hands what follows the program name to the
// run's command tail byte by byte, reading it its own way, and calls tarvelin::RunProgram, then
// ends the process with the status that returns. The run itself calls nothing here but the
// writes and, through the fatal stop, the report and the end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "port/exit_status.h"

namespace platform {

// Writes all the bytes to standard output with one write request. Returns 0 when they were
// written, otherwise the fatal error number that names why the system refused them (see
// platform/refusals.h).
int WriteStandardOutput(const unsigned char* bytes, std::size_t count);

// From now on the keyboard's break keys cannot stop the process.
void HoldOffBreak();

// Shows the fatal error report on the console display, wherever standard output may lead.
void ShowFatalReport(const unsigned char* bytes, std::size_t count);

[[noreturn]] void EndProcess(std::uint8_t status);

}  // namespace platform
