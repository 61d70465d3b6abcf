// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// TESTCORE.COM: the core's shared case tables, run by the 16-bit build itself under DOS, so that
// its integer code is proven rather than assumed. Prints each failure (input, expected and actual
// result) and a closing count.
#include "platform/dos/dos.h"
#include "port/platform.h"
#include "tests/unit/core_cases.h"

namespace {

using tarvelin::Text;

void Print(const Text& text) {
    platform::WriteStandardOutput(text.Bytes(), static_cast<std::size_t>(text.Size()));
}

Text Count(int n) { return tarvelin::LeftTrim(tarvelin::DecimalText(tarvelin::ToExtended(n), 7)); }

}  // namespace

void TarvelinDosMain() {
    int passed = 0;
    int failed = 0;
    tarvelin::cases::RunCoreCases(
        [&](bool ok, const Text& operation, const Text& input, const Text& expected, const Text& actual) {
            if (ok) {
                ++passed;
                return;
            }
            ++failed;
            Print(tarvelin::Concatenate("FAIL ", operation, " of '", input, "'"));
            Print(tarvelin::Concatenate(": expected '", expected, "', got '", actual, "'\r\n"));
        });
    Print(tarvelin::Concatenate(tarvelin::Concatenate(Count(passed), " passed, "), Count(failed)));
    Print(" failed\r\n");
    platform::EndProcess(failed == 0 ? 0 : 1);
}
