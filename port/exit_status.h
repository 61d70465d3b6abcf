// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The three exit statuses the program ends with, the same on every platform: the run returns
// them, and a platform's own start-up checks end with them too. The DOS start-up code reads this
// header as well, so the values are macros that the assembler understands.
#pragma once

// NOLINTBEGIN(cppcoreguidelines-macro-usage): the assembler knows no constexpr.
#define TARVELIN_STATUS_DONE 0
#define TARVELIN_STATUS_USER_ERROR 1
#define TARVELIN_STATUS_FATAL 2
// NOLINTEND(cppcoreguidelines-macro-usage)

#ifndef __ASSEMBLER__
#include <cstdint>

namespace platform {

// The route list or the help screen was written.
inline constexpr std::uint8_t kStatusDone = TARVELIN_STATUS_DONE;
// The command line could not be interpreted; a message says why.
inline constexpr std::uint8_t kStatusUserError = TARVELIN_STATUS_USER_ERROR;
// The fatal stop, or a start-up refusal: never 0, so that a script never takes a failed run (a
// refused write, lost routes) for a written list, and not 1, which is the user's own error.
inline constexpr std::uint8_t kStatusFatal = TARVELIN_STATUS_FATAL;

}  // namespace platform
#endif
