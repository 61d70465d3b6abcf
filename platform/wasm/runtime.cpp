// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// What the compiler and the core expect of a C++ runtime, for a module that has none: the
// memory functions (bulk-memory instructions do the work), and the heap under new and delete at
// the top of linear memory, which grows the memory when it runs out.
#include <cstddef>
#include <cstdint>

#include "platform/allocation.h"

// The names below are the ones the compiler calls for, reserved for the implementation because
// this file is the implementation here.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

extern "C" {
// Where the linker puts the end of the stack and the static data: the heap starts here.
extern unsigned char __heap_base;

// With bulk memory enabled these builtins become memory.copy and memory.fill, never calls.
void* memcpy(void* to, const void* from, std::size_t count) {
    __builtin_memmove(to, from, count);
    return to;
}

void* memmove(void* to, const void* from, std::size_t count) {
    __builtin_memmove(to, from, count);
    return to;
}

void* memset(void* to, int value, std::size_t count) {
    __builtin_memset(to, value, count);
    return to;
}
}

namespace {

// Blocks come in powers of two, and each size keeps the blocks freed in it for the next request
// of that size: a run allocates and frees the same few line sizes over and over, so it settles
// on a handful of blocks. Fresh blocks are cut from the top of the heap.
struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kPageSize = 65536;
// Holds the block's size class and keeps the caller's bytes 8-aligned.
constexpr std::size_t kHeader = 8;
constexpr int kSmallestClass = 4;
constexpr int kClasses = 31;
// Far beyond any text; a request above it is refused before any size arithmetic can wrap.
constexpr std::size_t kLargestRequest = std::size_t{1} << 29;

FreeBlock* freeBlocks[kClasses] = {};
std::uintptr_t heapTop = 0;
std::uintptr_t heapEnd = 0;

int SizeClassFor(std::size_t need) {
    int sizeClass = kSmallestClass;
    while ((std::size_t{1} << sizeClass) < need) {
        ++sizeClass;
    }
    return sizeClass;
}

// False when the memory cannot grow that far.
bool MakeRoom(std::size_t size) {
    if (heapTop == 0) {
        heapTop = (reinterpret_cast<std::uintptr_t>(&__heap_base) + kHeader - 1) / kHeader * kHeader;
        heapEnd = __builtin_wasm_memory_size(0) * kPageSize;
    }
    if (heapEnd - heapTop >= size) {
        return true;
    }
    const std::size_t pages = (size - (heapEnd - heapTop) + kPageSize - 1) / kPageSize;
    if (__builtin_wasm_memory_grow(0, pages) == static_cast<std::size_t>(-1)) {
        return false;
    }
    heapEnd += pages * kPageSize;
    return true;
}

}  // namespace

namespace platform {

void* Allocate(std::size_t count) noexcept {
    if (count > kLargestRequest) {
        return nullptr;
    }
    const int sizeClass = SizeClassFor(count + kHeader);
    unsigned char* block = nullptr;
    if (freeBlocks[sizeClass] != nullptr) {
        block = reinterpret_cast<unsigned char*>(freeBlocks[sizeClass]) - kHeader;
        freeBlocks[sizeClass] = freeBlocks[sizeClass]->next;
    } else {
        const std::size_t size = std::size_t{1} << sizeClass;
        if (!MakeRoom(size)) {
            return nullptr;
        }
        block = reinterpret_cast<unsigned char*>(heapTop);
        heapTop += size;
        *reinterpret_cast<int*>(block) = sizeClass;
    }
    return block + kHeader;
}

void Release(void* p) noexcept {
    if (p == nullptr) {
        return;
    }
    const int sizeClass = *reinterpret_cast<int*>(static_cast<unsigned char*>(p) - kHeader);
    auto* freed = static_cast<FreeBlock*>(p);
    freed->next = freeBlocks[sizeClass];
    freeBlocks[sizeClass] = freed;
}

}  // namespace platform
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
