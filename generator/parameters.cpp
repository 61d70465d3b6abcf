// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The command line's parameters: an interface name and a route count, in either order.
#include "generator/steps.h"

#include "port/exit_status.h"

namespace tarvelin {
namespace {

constexpr char kTooManyParameters[] = "Error: Too many command line parameters. Use '?' for help.";
constexpr char kBothAreNumbers[] = "Error: Syntax error, two parameters given, both are numbers.";
constexpr char kNoneAreNumbers[] = "Error: Syntax error, two parameters given, but none are numbers.";
constexpr char kPointToHelp[] = "Use '?' for help.";

bool StartsWithDigit(const Text& parameter) { return FindAny(1, LeftPart(parameter, 1), "0123456789") > 0; }

// The number the parameter begins with, rounded down; beyond 16 bits the run ends with error 6.
std::int16_t CountValue(const Text& parameter, Place place) {
    SetPlace(place);
    return StoreInt16(Floor(NumericValue(parameter)));
}

// The message lines, then the end of the run with the status of a user error.
template <typename... Lines>
StepResult Reject(const Lines&... lines) {
    SetPlace(kPlaceParameterMessage);
    (WriteLine(lines), ...);
    return StepResult::EndRun(platform::kStatusUserError);
}

}  // namespace

// The checks run in this order on purpose: the first count is taken before the second parameter
// is looked at, and three parameters are refused before either is classified.
StepResult InterpretParameters(RunState& run) {
    const int blank = Find(1, run.commandTail, " ");
    if (blank == 0) {
        if (StartsWithDigit(run.commandTail)) {
            run.routeCount = CountValue(run.commandTail, kPlaceSingleCount);
        } else {
            run.interfaceName = run.commandTail;
        }
        return StepResult::GoOn();
    }
    const Text first = RightTrim(LeftTrim(LeftPart(run.commandTail, blank - 1)));
    const Text second = RightTrim(LeftTrim(MiddlePart(run.commandTail, blank + 1)));
    if (Find(1, second, " ") > 0) {
        return Reject(kTooManyParameters);
    }
    if (StartsWithDigit(first)) {
        run.routeCount = CountValue(first, kPlaceFirstCount);
        run.interfaceName = second;
        if (StartsWithDigit(second)) {
            return Reject(kBothAreNumbers, kPointToHelp);
        }
        return StepResult::GoOn();
    }
    if (StartsWithDigit(second)) {
        run.routeCount = CountValue(second, kPlaceSecondCount);
        run.interfaceName = first;
        return StepResult::GoOn();
    }
    return Reject(kNoneAreNumbers, kPointToHelp);
}

}  // namespace tarvelin
