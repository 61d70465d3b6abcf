// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// What the compiler and the core expect of a C++ runtime, for a program linked without one: the
// memory functions, and the process heap under new and delete.
#include <cstddef>

#include "platform/allocation.h"

// The heap's three kernel32 functions, declared here: <windows.h> would bring along the C
// library's own declarations of the functions this file defines.
extern "C" {
__declspec(dllimport) void* __stdcall GetProcessHeap();
__declspec(dllimport) void* __stdcall HeapAlloc(void* heap, unsigned long flags, std::size_t count);
__declspec(dllimport) int __stdcall HeapFree(void* heap, unsigned long flags, void* memory);
}

// The names below are the ones the compiler calls for, reserved for the implementation because
// this file is the implementation here. The string instructions keep the compiler from seeing a
// copy loop and calling memcpy for it.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

extern "C" {

void* memcpy(void* to, const void* from, std::size_t count) {
    void* t = to;
    asm volatile("rep movsb" : "+D"(t), "+S"(from), "+c"(count) : : "memory");
    return to;
}

void* memmove(void* to, const void* from, std::size_t count) {
    auto* t = static_cast<unsigned char*>(to);
    const auto* f = static_cast<const unsigned char*>(from);
    if (t <= f || t >= f + count) {
        return memcpy(to, from, count);
    }
    // Overlapping with the target above the source: copy from the top down.
    void* last = t + count - 1;
    const void* lastFrom = f + count - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(last), "+S"(lastFrom), "+c"(count) : : "memory");
    return to;
}

void* memset(void* to, int value, std::size_t count) {
    void* t = to;
    asm volatile("rep stosb" : "+D"(t), "+c"(count) : "a"(value) : "memory");
    return to;
}

// memcmp is platform/compare_memory.cpp's, shared with the other program without a C runtime.
}

namespace platform {

void* Allocate(std::size_t count) noexcept { return HeapAlloc(GetProcessHeap(), 0, count); }

// HeapFree leaves a null pointer undefined, where delete must take it.
void Release(void* p) noexcept {
    if (p != nullptr) {
        (void)HeapFree(GetProcessHeap(), 0, p);
    }
}

}  // namespace platform
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
