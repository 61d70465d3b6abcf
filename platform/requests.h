// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// What Linux and Windows users type to ask a program for its help or its version: "--help", "-h"
// or "--version", exactly, as the only argument. Those systems' layers answer it before anything
// becomes a command tail; any other argument, "--HELP" and "-X" among them, is handed over as it
// is. DOS keeps its own command line, where "?" asks for help and these are interface names, and
// so does the page, which takes a command line as DOS does.
#pragma once

#include <cstddef>

#include "generator/run.h"
#include "port/platform.h"

namespace platform {

enum class Request { kRun, kHelp, kVersion };

// Whether the code units from `begin` to `end` are the ASCII word, in any code unit type (an
// ASCII character is the same code unit in each).
template <typename Char>
constexpr bool Spells(const Char* begin, const Char* end, const char* word) {
    for (; begin != end; ++begin, ++word) {
        if (*word == 0 || *begin != static_cast<Char>(*word)) {
            return false;
        }
    }
    return *word == 0;
}

// The request that the only argument, from `begin` to `end`, spells.
template <typename Char>
constexpr Request RequestOf(const Char* begin, const Char* end) {
    if (Spells(begin, end, "--help") || Spells(begin, end, "-h")) {
        return Request::kHelp;
    }
    return Spells(begin, end, "--version") ? Request::kVersion : Request::kRun;
}

// Ends the process with the help screen or the version notice, where one was asked for.
inline void AnswerRequest(Request request) {
    if (request == Request::kHelp) {
        EndProcess(tarvelin::RunHelpScreen());
    }
    if (request == Request::kVersion) {
        EndProcess(tarvelin::RunVersionNotice());
    }
}

}  // namespace platform
