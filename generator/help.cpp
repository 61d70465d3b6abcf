// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The help screen, shown for a "?" anywhere on the command line.
#include "generator/steps.h"

#include "generator/version.h"
#include "port/exit_status.h"

namespace tarvelin {
namespace {

// A line of the screen with its length, counted when the program is compiled.
struct HelpLine {
    const char* text;
    int length;
};

template <std::size_t N>
constexpr HelpLine LineOf(const char (&text)[N]) {
    return {text, static_cast<int>(N - 1)};
}

// One loop over a table, rather than a call for each line, keeps the DOS program small.
constexpr HelpLine kHelpScreen[] = {
    LineOf(kVersionLine),
    LineOf(""),
    LineOf("This is a tool to generate a large list of OSKE routes for testing."),
    LineOf("The OSKE router supports a maximum of 1000 routes, which should be"),
    LineOf("more than enough for everything but the most extreme OSKE application."),
    LineOf(""),
    LineOf("Everything is sent to the standard output and may be redirected to any"),
    LineOf("file you wish for including in your OSKE.CTL file."),
    LineOf(""),
    LineOf("Syntax: TARVELIN [<interface>] [<number>]"),
    LineOf(""),
    LineOf(" interface = This is the text name of the OSKE interface that the"),
    LineOf("             route will use. Interface names must start with a"),
    LineOf("             letter, not a number. If no interface name is given,"),
    LineOf("             the name 'LAN' will be used."),
    LineOf(""),
    LineOf(" number    = This is the number of route statements to create. A"),
    LineOf("             maximum of 1000 is allowed and is the default if no"),
    LineOf("             number is given."),
};

}  // namespace

StepResult ShowHelpIfAsked(const RunState& run) {
    if (Find(1, run.commandTail, "?") == 0) {
        return StepResult::GoOn();
    }
    SetPlace(kPlaceHelpScreen);
    for (const HelpLine& line : kHelpScreen) {
        WriteLine(Text(reinterpret_cast<const unsigned char*>(line.text), line.length));
    }
    return StepResult::EndRun(platform::kStatusDone);
}

}  // namespace tarvelin
