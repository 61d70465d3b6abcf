// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The Windows program's own runtime (platform/windows/runtime.cpp), linked as the program links
// it, with no C runtime: each copy, fill and comparison against a plain loop, overlaps both ways
// included. Writes "runtime: ok" or the first check that failed, and exits 0 or 1.
#include <windows.h>

#include <new>

namespace {

constexpr int kSize = 64;

void Say(const char* text) {
    DWORD length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, nullptr);
}

void Fill(unsigned char* bytes) {
    for (int i = 0; i < kSize; ++i) {
        bytes[i] = static_cast<unsigned char>(i + 1);
    }
}

// The bytes after moving `count` bytes from `from` to `to` inside one buffer, a byte at a time
// through a copy, as the C standard defines the move.
bool MovedCorrectly(int to, int from, int count) {
    unsigned char buffer[kSize];
    unsigned char want[kSize];
    unsigned char held[kSize];
    Fill(buffer);
    Fill(want);
    for (int i = 0; i < count; ++i) {
        held[i] = want[from + i];
    }
    for (int i = 0; i < count; ++i) {
        want[to + i] = held[i];
    }
    if (memmove(buffer + to, buffer + from, static_cast<std::size_t>(count)) != buffer + to) {
        return false;
    }
    return memcmp(buffer, want, kSize) == 0;
}

const char* FirstFailure() {
    unsigned char a[kSize];
    unsigned char b[kSize];
    Fill(a);
    if (memset(b, 0xAB, kSize) != b || b[0] != 0xAB || b[kSize - 1] != 0xAB) {
        return "memset";
    }
    if (memcpy(b, a, kSize) != b || b[0] != 1 || b[kSize - 1] != kSize) {
        return "memcpy";
    }
    b[10] = 0;
    if (memcmp(a, b, kSize) <= 0 || memcmp(b, a, kSize) >= 0 || memcmp(a, b, 10) != 0) {
        return "memcmp";
    }
    const int moves[][3] = {{0, 8, 40}, {8, 0, 40}, {1, 0, 63}, {0, 1, 63}, {5, 5, 20}, {30, 0, 10}, {0, 30, 10}, {3, 2, 0}};
    for (const auto& move : moves) {
        if (!MovedCorrectly(move[0], move[1], move[2])) {
            return "memmove";
        }
    }
    auto* block = new (std::nothrow) unsigned char[100000];
    auto* one = new (std::nothrow) int(7);
    if (block == nullptr || one == nullptr || *one != 7) {
        return "new";
    }
    block[99999] = 1;
    delete[] block;
    delete one;
    delete static_cast<int*>(nullptr);
    return nullptr;
}

}  // namespace

extern "C" [[noreturn]] void RuntimeTestEntry() {
    const char* failure = FirstFailure();
    if (failure == nullptr) {
        Say("runtime: ok\r\n");
        ExitProcess(0);
    }
    Say("runtime: FAIL ");
    Say(failure);
    Say("\r\n");
    ExitProcess(1);
}
