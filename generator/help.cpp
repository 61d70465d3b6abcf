// The help screen, shown for a "?" anywhere on the command line.
#include "generator/run.h"

#include "platform/exit_status.h"

namespace tarvelin {

Next ShowHelpIfAsked(RunState& run) {
    if (Find(1, run.CommandTail, "?") == 0) {
        return Next::kGoOn;
    }
    SetPlace(kPlaceHelpScreen);
    WriteLines("TARVELIN version 20050213",
               "",
               "This is a tool to generate a large list of OSKE routes for testing.",
               "The OSKE router supports a maximum of 1000 routes, which should be",
               "more than enough for everything but the most extreme OSKE application.",
               "",
               "Everything is sent to the standard output and may be redirected to any",
               "file you wish for including in your OSKE.CTL file.",
               "",
               "Syntax: TARVELIN [<interface>] [<number>]",
               "",
               " interface = This is the text name of the OSKE interface that the",
               "             route will use. Interface names must start with a",
               "             letter, not a number. If no interface name is given,",
               "             the name 'LAN' will be used.",
               "",
               " number    = This is the number of route statements to create. A",
               "             maximum of 1000 is allowed and is the default if no",
               "             number is given.");
    run.ExitStatus = platform::kStatusDone;
    return Next::kEndRun;
}

}  // namespace tarvelin
