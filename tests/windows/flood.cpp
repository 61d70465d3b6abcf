// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The control of the Windows break key tests, run under Wine: a program with no control handler
// of its own that writes kFloodLines lines to standard output. A Ctrl+C or Ctrl+Break event that
// really arrives cuts it short; one that is lost lets it write every line, and then the test of
// the program under the same event proves nothing.
#include <windows.h>

#include <cstdio>

namespace {

constexpr int kFloodLines = 4000;  // run_windows_cases.py counts on this many
constexpr int kWriteFailed = 3;

}  // namespace

int main() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    for (int line = 0; line < kFloodLines; ++line) {
        char text[32];
        const int length = std::snprintf(text, sizeof text, "FLOOD LINE %04d\r\n", line);
        DWORD written = 0;
        if (WriteFile(output, text, static_cast<DWORD>(length), &written, nullptr) == FALSE) {
            return kWriteFailed;
        }
    }
    return 0;
}
