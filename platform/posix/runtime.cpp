// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The heap under the core's new and delete, from the C library. With these the program needs no
// C++ runtime library at run time, only the C library, and loading one more shared library
// would cost more than the whole run.
#include <cstdlib>

#include "platform/allocation.h"

namespace platform {

// NOLINTBEGIN(cppcoreguidelines-no-malloc)
void* Allocate(std::size_t count) noexcept { return std::malloc(count); }
void Release(void* p) noexcept { std::free(p); }
// NOLINTEND(cppcoreguidelines-no-malloc)

}  // namespace platform
