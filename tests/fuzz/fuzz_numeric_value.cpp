// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Fuzzes the reading of numbers: any bytes, held bit for bit against the reference built on
// strtold when they make a decimal text; no input may crash it. The based integers' rule is held
// by literal cases (kBasedReadCases in tests/unit/core_cases.h) rather than by a second copy of it here.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../unit/reference.h"
#include "../unit/test_support.h"

namespace {

void ExpectReads(const std::string& s, long double reference) {
    const tarvelin::Extended got = tarvelin::NumericValue(tarvelin::testing::T(s));
    const tarvelin::Extended want = tarvelin::testing::FromLongDouble(reference);
    if (!(got == want)) {
        std::fprintf(stderr, "'%s' reads %s, the reference %s\n", s.c_str(), tarvelin::testing::Hex(got).c_str(),
                     tarvelin::testing::Hex(want).c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(tarvelin::Text::kMaxLength)) {
        return -1;
    }
    const std::string s(reinterpret_cast<const char*>(data), size);
    if (tarvelin::reference::IsBasedText(s)) {
        tarvelin::NumericValue(tarvelin::testing::T(s));
    } else {
        ExpectReads(s, tarvelin::reference::ReferenceDecimalValue(s));
    }
    return 0;
}
