// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The differential run's one line of work, the same in the DOS program (DIFFCORE.COM) and in its
// host twin, so that both builds of the core answer the same question for every input line:
//   "N" and a text: NumericValue of the text, written as 4 + 16 hexadecimal digits (the 80-bit
//                   fields: sign and exponent, then the significand);
//   "D", two decimal digits N and 4 + 16 hexadecimal digits: DecimalText of that value with N
//                   significant digits.
// Each answer is one line ending in CR LF. Freestanding, like the core.
#pragma once

#include <cstdint>

#include "textops/textops.h"

namespace tarvelin::differential {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";
inline constexpr int kFieldDigits = 20;

inline int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
}

inline Extended ReadFields(const unsigned char* hex) {
    Extended x;
    for (int i = 0; i < 4; ++i) {
        x.signAndExponent = static_cast<std::uint16_t>(x.signAndExponent * 16U + static_cast<unsigned>(HexValue(hex[i])));
    }
    for (int i = 4; i < kFieldDigits; ++i) {
        x.significand = x.significand * 16U + static_cast<unsigned>(HexValue(hex[i]));
    }
    return x;
}

inline Text Fields(const Extended& x) {
    Text text(kFieldDigits);
    unsigned char* out = text.MutableBytes();
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<unsigned char>(kHexDigits[(x.signAndExponent >> (12 - 4 * i)) & 15U]);
    }
    for (int i = 0; i < 16; ++i) {
        out[4 + i] = static_cast<unsigned char>(kHexDigits[(x.significand >> (60 - 4 * i)) & 15U]);
    }
    return text;
}

// The answer to one input line (without its line end); an unknown line gets "?".
inline Text Answer(const unsigned char* line, int length) {
    if (length >= 1 && line[0] == 'N') {
        return Fields(NumericValue(Text(line + 1, length - 1)));
    }
    if (length == 3 + kFieldDigits && line[0] == 'D') {
        const int digits = (line[1] - '0') * 10 + (line[2] - '0');
        return DecimalText(ReadFields(line + 3), digits);
    }
    return Text("?");
}

}  // namespace tarvelin::differential
