// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// What Linux and Windows users ask for in their systems' way ("--help", "--version"), which their
// platforms run instead of a run on a command tail. A file of its own, so that a program that
// never asks (DOS, the page) links none of it.
#include "generator/run.h"
#include "generator/steps.h"
#include "generator/version.h"
#include "port/exit_status.h"

namespace tarvelin {

// The help step itself, on a tail that asks for it: the same screen as "?" shows, by construction.
std::uint8_t RunHelpScreen() {
    const RunState asked{Text(), 0, Text("?")};
    return ShowHelpIfAsked(asked).Status();
}

// A refused write is reported at the help screen's place: the notice answers a request for help,
// and the run gets no further than the help screen does.
std::uint8_t RunVersionNotice() {
    SetPlace(kPlaceHelpScreen);
    WriteLine(kProgramAndVersion);
    WriteLine("Licence: MIT");
    return platform::kStatusDone;
}

}  // namespace tarvelin
