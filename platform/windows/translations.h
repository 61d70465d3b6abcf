// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The Windows layer's translations between Windows and the run: the command line into the tail,
// and Windows error codes into the refused-write numbers. Neither calls Windows, so the host
// tests hold them against their tables.
#pragma once

#include <cstdint>

#include "generator/run.h"
#include "platform/requests.h"

namespace platform::windows {

// Hands the tail of a UTF-16 command line (NUL-terminated, as GetCommandLineW gives it) to the
// run's tail in code page 437, until the tail takes no more. The program name ends where the C
// runtime ends it (a quote toggles quoting; the name ends at the first blank or tab outside
// quotes), and everything from the character that ends it on belongs to the tail, as the DOS
// command tail begins with the blank after the name: a tab is an ordinary character, quotes stay.
// A surrogate pair is one character.
void HandOverTail(const char16_t* line, tarvelin::CommandTail& tail);

// What the command line asks for: the help screen or the version, when what follows the program
// name, between blanks and tabs (which separate arguments there), spells it. A quoted word is not
// the request; the run gets it as it is.
Request RequestInCommandLine(const char16_t* line);

// The fatal error number of a write that Windows refused with this error code (GetLastError).
int RefusalForWindowsError(std::uint32_t code);

}  // namespace platform::windows
