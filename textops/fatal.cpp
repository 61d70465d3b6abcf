// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The one fatal stop: what the run cannot go on from ends here, reported on the console display.
#include "port/platform.h"
#include "textops/textops.h"

namespace tarvelin {
namespace {

int currentPlace = 0;

constexpr int kReportDigits = 7;

}  // namespace

void SetPlace(int place) { currentPlace = place; }

// The report is short enough to stay inside the text object, so building it allocates nothing
// and cannot fail again, whatever error brought us here.
void FatalError(int errorNumber) {
    const Text report = Concatenate("Error", DecimalText(ToExtended(errorNumber), kReportDigits), " at pgm-ctr:",
                                    DecimalText(ToExtended(currentPlace), kReportDigits));
    platform::ShowFatalReport(report.Bytes(), static_cast<std::size_t>(report.Size()));
    platform::EndProcess(platform::kStatusFatal);
}

}  // namespace tarvelin
