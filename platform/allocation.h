// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The heap each platform's runtime provides, under the core's new and delete (allocation.cpp).
#pragma once

#include <cstddef>

namespace platform {

// Returns null when the memory cannot be had.
void* Allocate(std::size_t count) noexcept;
// Takes null too, as delete must.
void Release(void* p) noexcept;

}  // namespace platform
