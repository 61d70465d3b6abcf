// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The core's new and delete, the same on every platform, over the heap of the platform's runtime.
#include <new>

#include "platform/allocation.h"

// The core allocates only with new (std::nothrow) and never throws, so no throwing operator new
// is defined to pair with delete.
// NOLINTBEGIN(cert-dcl54-cpp,cert-dcl58-cpp,misc-new-delete-overloads)
void* operator new(std::size_t count, const std::nothrow_t& /*unused*/) noexcept { return platform::Allocate(count); }
void* operator new[](std::size_t count, const std::nothrow_t& /*unused*/) noexcept { return platform::Allocate(count); }
void operator delete(void* p) noexcept { platform::Release(p); }
void operator delete[](void* p) noexcept { platform::Release(p); }
void operator delete(void* p, std::size_t /*unused*/) noexcept { platform::Release(p); }
void operator delete[](void* p, std::size_t /*unused*/) noexcept { platform::Release(p); }

namespace std {
const nothrow_t nothrow{};
}  // namespace std
// NOLINTEND(cert-dcl54-cpp,cert-dcl58-cpp,misc-new-delete-overloads)
