// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Compiled only to learn whether the DOS toolchain has the headers the core needs.
#include <cstddef>
#include <cstdint>
#include <new>
