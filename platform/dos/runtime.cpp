// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// What the compiler and the core expect of a C++ runtime, for a program that has none: memory
// copies, 64-bit division (a 386 divides at most 64 by 32 bits), and the heap under new and
// delete in the free part of the segment.
#include <cstddef>
#include <cstdint>

#include "platform/allocation.h"

// The names below are the ones the compiler and the linker script call for, reserved for the
// implementation because this file is the implementation here.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

extern "C" {
extern unsigned char __heap_start[];
extern unsigned char __heap_end[];

void* memcpy(void* to, const void* from, std::size_t count) {
    auto* t = static_cast<unsigned char*>(to);
    const auto* f = static_cast<const unsigned char*>(from);
    for (std::size_t i = 0; i < count; ++i) {
        t[i] = f[i];
    }
    return to;
}

void* memmove(void* to, const void* from, std::size_t count) {
    auto* t = static_cast<unsigned char*>(to);
    const auto* f = static_cast<const unsigned char*>(from);
    if (t < f) {
        return memcpy(to, from, count);
    }
    for (std::size_t i = count; i > 0; --i) {
        t[i - 1] = f[i - 1];
    }
    return to;
}

void* memset(void* to, int value, std::size_t count) {
    auto* t = static_cast<unsigned char*>(to);
    for (std::size_t i = 0; i < count; ++i) {
        t[i] = static_cast<unsigned char>(value);
    }
    return to;
}

// memcmp is platform/compare_memory.cpp's, shared with the other program without a C runtime.

// 64-bit shifts by a variable count, on the two 32-bit halves: the helpers must not shift
// 64-bit values themselves, or they would call themselves.
struct Halves {
    std::uint32_t low;
    std::uint32_t high;
};

static Halves Split(std::uint64_t v) {
    Halves h{};
    __builtin_memcpy(&h, &v, sizeof h);
    return h;
}

static std::uint64_t Join(Halves h) {
    std::uint64_t v = 0;
    __builtin_memcpy(&v, &h, sizeof v);
    return v;
}

std::uint64_t __ashldi3(std::uint64_t v, int count) {
    const Halves h = Split(v);
    if (count >= 32) {
        return Join(Halves{0, h.low << (count - 32)});
    }
    if (count == 0) {
        return v;
    }
    return Join(Halves{h.low << count, (h.high << count) | (h.low >> (32 - count))});
}

std::uint64_t __lshrdi3(std::uint64_t v, int count) {
    const Halves h = Split(v);
    if (count >= 32) {
        return Join(Halves{h.high >> (count - 32), 0});
    }
    if (count == 0) {
        return v;
    }
    return Join(Halves{(h.low >> count) | (h.high << (32 - count)), h.high >> count});
}

std::int64_t __ashrdi3(std::int64_t v, int count) {
    const std::uint64_t shifted = __lshrdi3(static_cast<std::uint64_t>(v), count);
    if (v >= 0 || count == 0) {
        return static_cast<std::int64_t>(shifted);
    }
    // Fill the vacated high bits with the sign.
    return static_cast<std::int64_t>(shifted | ~__lshrdi3(~std::uint64_t{0}, count));
}

// Shift and subtract, one quotient bit at a time: the helpers must not divide 64-bit values
// themselves, or they would call themselves.
std::uint64_t __udivmoddi4(std::uint64_t numerator, std::uint64_t divisor, std::uint64_t* remainder) {
    std::uint64_t quotient = 0;
    std::uint64_t rest = 0;
    for (int bit = 63; bit >= 0; --bit) {
        rest = (rest << 1) | ((numerator >> bit) & 1U);
        if (rest >= divisor) {
            rest -= divisor;
            quotient |= std::uint64_t{1} << bit;
        }
    }
    if (remainder != nullptr) {
        *remainder = rest;
    }
    return quotient;
}

std::uint64_t __udivdi3(std::uint64_t numerator, std::uint64_t divisor) { return __udivmoddi4(numerator, divisor, nullptr); }

std::uint64_t __umoddi3(std::uint64_t numerator, std::uint64_t divisor) {
    std::uint64_t remainder = 0;
    __udivmoddi4(numerator, divisor, &remainder);
    return remainder;
}

static std::uint64_t Magnitude(std::int64_t v) { return v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v); }

std::int64_t __divdi3(std::int64_t numerator, std::int64_t divisor) {
    const std::uint64_t quotient = __udivdi3(Magnitude(numerator), Magnitude(divisor));
    return static_cast<std::int64_t>((numerator < 0) != (divisor < 0) ? ~quotient + 1 : quotient);
}

std::int64_t __moddi3(std::int64_t numerator, std::int64_t divisor) {
    const std::uint64_t remainder = __umoddi3(Magnitude(numerator), Magnitude(divisor));
    return static_cast<std::int64_t>(numerator < 0 ? ~remainder + 1 : remainder);
}
}

namespace {

// First fit over an address-ordered free list; freed blocks merge with their neighbours, so the
// same few line sizes, allocated and freed over and over, reuse the same memory.
struct FreeBlock {
    std::size_t size;  // of the whole block, this header included
    FreeBlock* next;
};

constexpr std::size_t kHeader = sizeof(std::size_t);
constexpr std::size_t kAlignment = sizeof(FreeBlock);

FreeBlock* freeList = nullptr;
bool heapReady = false;

void PrepareHeap() {
    freeList = reinterpret_cast<FreeBlock*>(__heap_start);
    freeList->size = reinterpret_cast<std::uintptr_t>(__heap_end) - reinterpret_cast<std::uintptr_t>(__heap_start);
    freeList->next = nullptr;
    heapReady = true;
}

}  // namespace

namespace platform {

void* Allocate(std::size_t count) noexcept {
    if (!heapReady) {
        PrepareHeap();
    }
    const std::size_t need = (count + kHeader + kAlignment - 1) / kAlignment * kAlignment;
    for (FreeBlock** link = &freeList; *link != nullptr; link = &(*link)->next) {
        FreeBlock* block = *link;
        if (block->size < need) {
            continue;
        }
        if (block->size - need >= kAlignment) {
            auto* rest = reinterpret_cast<FreeBlock*>(reinterpret_cast<unsigned char*>(block) + need);
            rest->size = block->size - need;
            rest->next = block->next;
            *link = rest;
            block->size = need;
        } else {
            *link = block->next;
        }
        return reinterpret_cast<unsigned char*>(block) + kHeader;
    }
    return nullptr;
}

void Release(void* p) noexcept {
    if (p == nullptr) {
        return;
    }
    auto* block = reinterpret_cast<FreeBlock*>(static_cast<unsigned char*>(p) - kHeader);
    FreeBlock* before = nullptr;
    FreeBlock* after = freeList;
    while (after != nullptr && after < block) {
        before = after;
        after = after->next;
    }
    block->next = after;
    if (after != nullptr && reinterpret_cast<unsigned char*>(block) + block->size == reinterpret_cast<unsigned char*>(after)) {
        block->size += after->size;
        block->next = after->next;
    }
    if (before == nullptr) {
        freeList = block;
    } else if (reinterpret_cast<unsigned char*>(before) + before->size == reinterpret_cast<unsigned char*>(block)) {
        before->size += block->size;
        before->next = block->next;
    } else {
        before->next = block;
    }
}

}  // namespace platform
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
