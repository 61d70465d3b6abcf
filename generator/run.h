// The state of one run of the route generator, the one way it writes output, and the pieces the
// run is made of: the host address of a route, the help check and the parameter interpretation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textops/textops.h"

namespace tarvelin {

struct RunState {
    Text InterfaceName;
    std::int16_t RouteCount;
    Text CommandTail;
    std::uint8_t ExitStatus;
};

// The router takes at most this many routes.
inline constexpr std::int16_t kMaxRouteCount = 1000;

// Whether the run goes on after a step, or has written its last line.
enum class Next { kGoOn, kEndRun };

// The places of the statements that can fail, as the fatal report names them.
enum Place : int {
    kPlaceCommandTail = 10,
    kPlaceHelpScreen = 20,
    kPlaceSingleCount = 30,
    kPlaceFirstCount = 31,
    kPlaceSecondCount = 32,
    kPlaceParameterMessage = 40,
    kPlaceHeaderLine = 50,
    kPlaceRouteStatement = 60,
};

// Room for a command tail that a platform gathers itself (from argv, a Windows command line, a
// field of the page): one byte more than the longest text. A longer tail is cut to this size
// after its leading blanks, and the run still sees that it is too long and says so.
inline constexpr std::size_t kCommandTailRoom = Text::kMaxLength + 1;

// The whole run, from the defaults to the exit status it ends with. The tail is the command line
// as the platform's entry got it, before any trimming; a tail longer than a text (after its
// leading blanks) ends the run with error 15.
std::uint8_t RunProgram(const unsigned char* tail, std::size_t length);

// The text, then carriage return and line feed, each with its own write request and nothing
// held back. A refused write ends the run through FatalError.
void WriteLine(const Text& text);

// "10.b.c.d" for the low 24 bits of n (the low 16 from -32768 to -1), as the number's
// hexadecimal spelling gives them; 7 to 14 characters.
Text HostAddressText(std::int32_t n);
// The same characters at `out`, and undefined ones after them up to kHostAddressRoom; returns
// how many belong to the address.
inline constexpr int kHostAddressRoom = 16;
int PutHostAddress(std::int32_t n, unsigned char* out);

// A "?" anywhere in the command tail writes the help screen and ends the run with status 0.
Next ShowHelpIfAsked(RunState& run);

// Takes the interface and the route count from a non-empty command tail, or writes why it
// cannot and ends the run with status 1.
Next InterpretParameters(RunState& run);

}  // namespace tarvelin
