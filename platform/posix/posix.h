// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// What the POSIX program entry needs of the POSIX layer beyond the common platform interface.
#pragma once

#include "generator/run.h"
#include "platform/requests.h"

namespace platform::posix {

// Hands argv[1..] to the tail, one blank between the arguments, until the tail takes no more, so
// that however long argv is, nothing beyond the tail's room is read. Where the locale's character
// set is UTF-8 (nl_langinfo(CODESET) after setlocale(LC_CTYPE, ""); when the C library cannot
// load the locale, the codeset in the name of the first of LC_ALL, LC_CTYPE and LANG that is set,
// "UTF-8" or "utf8" in any case; with none of them set, the C locale's), an argument that is valid UTF-8 and not plain ASCII is read as
// characters, each its code page 437 byte or the stand-in; every other argument is handed over as
// its bytes, so a script that passes code page 437 bytes keeps working.
void JoinArguments(int argc, char** argv, tarvelin::CommandTail& tail);

// What the arguments ask for: the help screen or the version, when the only one spells it.
Request RequestInArguments(int argc, char** argv);

// From now on a write beyond the process's file-size limit fails with EFBIG instead of
// ending the process.
void TakeFileSizeLimitAsFullDisk();

}  // namespace platform::posix
