// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Fuzzes the whole run in process: any command tail must end in one of the defined ways, with
// output of the right shape: the route list, the help screen, a parameter message with status 1,
// or a fatal report with status 2 and nothing written after it. This target is its own platform;
// ending the process unwinds back here instead, so the core is built with exceptions for it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "generator/run.h"
#include "generator/steps.h"
#include "generator/version.h"
#include "port/platform.h"

namespace {

struct RunEnded {
    std::uint8_t status;
};

std::string output;
std::string report;

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "%s\noutput:\n%s\nreport: %s\n", why, output.substr(0, 2000).c_str(), report.c_str());
    std::abort();
}

const std::string kHelpStart = std::string(tarvelin::kVersionLine) + "\r\n\r\n";
const std::string kMessages[] = {
    "Error: Too many command line parameters. Use '?' for help.\r\n",
    "Error: Syntax error, two parameters given, both are numbers.\r\nUse '?' for help.\r\n",
    "Error: Syntax error, two parameters given, but none are numbers.\r\nUse '?' for help.\r\n",
};

std::string RouteList(int count, const std::string& interfaceName) {
    std::string list = "; Creating " + std::to_string(count) + " routes for interface " + interfaceName + "\r\n";
    for (int n = 1; n <= count; ++n) {
        list += "ROUTE 10." + std::to_string((n >> 16) & 255) + "." + std::to_string((n >> 8) & 255) + "." +
                std::to_string(n & 255) + "/32 THROUGH=" + interfaceName + "\r\n";
    }
    return list;
}

// The interface name may itself hold CR LF, so every line end of the header is a candidate end.
void CheckRouteList() {
    const std::string lead = "; Creating ";
    const std::string middle = " routes for interface ";
    const std::size_t countEnd = output.find(middle);
    if (output.compare(0, lead.size(), lead) != 0 || countEnd == std::string::npos) {
        Fail("the route list does not begin with its header line");
    }
    const int count = std::atoi(output.c_str() + lead.size());
    if (count < 0 || count > 1000 || std::to_string(count) != output.substr(lead.size(), countEnd - lead.size())) {
        Fail("a route count outside 0 to 1000");
    }
    const std::size_t nameStart = countEnd + middle.size();
    for (std::size_t end = output.find("\r\n", nameStart); end != std::string::npos; end = output.find("\r\n", end + 1)) {
        if (output == RouteList(count, output.substr(nameStart, end - nameStart))) {
            return;
        }
    }
    Fail("the route statements do not follow the header");
}

void CheckOutcome(std::uint8_t status, bool tailHasQuestionMark) {
    if (!report.empty()) {
        // The places a command tail can reach: the tail itself, the counts, the header line.
        static const std::regex fatal("\\nError (6|15) at pgm-ctr: (" + std::to_string(tarvelin::kPlaceCommandTail) + "|" +
                                      std::to_string(tarvelin::kPlaceSingleCount) + "|" +
                                      std::to_string(tarvelin::kPlaceFirstCount) + "|" +
                                      std::to_string(tarvelin::kPlaceSecondCount) + "|" +
                                      std::to_string(tarvelin::kPlaceHeaderLine) + ")\\n");
        if (status != 2 || !std::regex_match(report, fatal)) {
            Fail("a fatal report of the wrong form");
        }
        return;
    }
    if (status == 1) {
        for (const std::string& message : kMessages) {
            if (output == message) {
                return;
            }
        }
        Fail("status 1 without its message");
    }
    if (status != 0) {
        Fail("an exit status other than 0, 1 or 2");
    }
    if (tailHasQuestionMark) {
        if (output.compare(0, kHelpStart.size(), kHelpStart) != 0 || std::count(output.begin(), output.end(), '\n') != 19) {
            Fail("a '?' without the help screen");
        }
        return;
    }
    CheckRouteList();
}

}  // namespace

namespace platform {

int WriteStandardOutput(const unsigned char* bytes, std::size_t count) {
    if (!report.empty()) {
        Fail("written after the fatal report");
    }
    output.append(reinterpret_cast<const char*>(bytes), count);
    return 0;
}

void HoldOffBreak() {}

void ShowFatalReport(const unsigned char* bytes, std::size_t count) {
    report = "\n" + std::string(reinterpret_cast<const char*>(bytes), count) + "\n";
}

void EndProcess(std::uint8_t status) { throw RunEnded{status}; }

}  // namespace platform

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    output.clear();
    report.clear();
    // As a platform hands the tail over: the room drops the leading blanks and takes at most one
    // byte more than a text.
    tarvelin::CommandTail room;
    for (std::size_t i = 0; i < size && room.Append(data[i]); ++i) {
    }
    std::uint8_t status = 0;
    try {
        status = tarvelin::RunProgram(room);
    } catch (const RunEnded& ended) {
        status = ended.status;
        if (report.empty()) {
            Fail("the process ended without a report");
        }
    }
    const std::string tail(reinterpret_cast<const char*>(data), size);
    CheckOutcome(status, tail.find('?') != std::string::npos);
    return 0;
}
