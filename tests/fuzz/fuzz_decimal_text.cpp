// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Fuzzes the decimal text: values built from any sign, exponent and significand, written with 7
// and with 15 digits, held against printf's exact digits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../unit/reference.h"
#include "../unit/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarvelin::Extended x;
    if (size < sizeof x.signAndExponent + sizeof x.significand) {
        return -1;
    }
    std::memcpy(&x.signAndExponent, data, sizeof x.signAndExponent);
    std::memcpy(&x.significand, data + sizeof x.signAndExponent, sizeof x.significand);
    // Only the canonical encodings: the integer bit is set exactly for the normal numbers, and
    // infinity and NaN are refused by design.
    if ((x.signAndExponent & 0x7FFF) == 0x7FFF) {
        return -1;
    }
    if ((x.signAndExponent & 0x7FFF) == 0) {
        x.significand &= ~(std::uint64_t{1} << 63);
    } else {
        x.significand |= std::uint64_t{1} << 63;
    }
    const long double v = tarvelin::testing::ToLongDouble(x);
    for (const int digits : {7, 15}) {
        const std::string got = tarvelin::testing::S(tarvelin::DecimalText(x, digits));
        const std::string want = tarvelin::reference::ReferenceDecimalText(v, digits);
        if (got != want) {
            std::fprintf(stderr, "%s with %d digits: '%s', the reference '%s'\n", tarvelin::testing::Hex(x).c_str(), digits,
                         got.c_str(), want.c_str());
            std::abort();
        }
    }
    return 0;
}
