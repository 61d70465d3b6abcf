// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The host address of a route number, "10." and three bytes of the number in decimal.
#include "generator/steps.h"

namespace tarvelin {
namespace {

constexpr std::uint32_t kAddressBits = 0xFFFFFFU;

// A byte in decimal without leading zeros: up to three digits, then how many there are, so that
// the four bytes of a spelling are copied as one.
struct ByteSpelling {
    unsigned char digits[3];
    unsigned char length;
};

struct ByteSpellings {
    ByteSpelling of[256];
};

constexpr ByteSpellings SpellEveryByte() {
    ByteSpellings table{};
    for (int byte = 0; byte < 256; ++byte) {
        ByteSpelling& spelling = table.of[byte];
        spelling.length = byte >= 100 ? 3 : byte >= 10 ? 2 : 1;
        for (int value = byte, at = spelling.length - 1; at >= 0; value /= 10, --at) {
            spelling.digits[at] = static_cast<unsigned char>('0' + value % 10);
        }
    }
    return table;
}

// A run spells three thousand bytes; looking each up costs a few instructions where dividing
// costs tens.
constexpr ByteSpellings kByteSpellings = SpellEveryByte();

// The byte's digits at `out`, followed by undefined characters up to four in all; returns where
// the next character goes.
unsigned char* PutByte(unsigned char* out, std::uint32_t byte) {
    const ByteSpelling& spelling = kByteSpellings.of[byte];
    __builtin_memcpy(out, &spelling, sizeof spelling);
    return out + spelling.length;
}

}  // namespace

// The text steps keep the last six hexadecimal digits of n's spelling, padded with zeros, and
// read each pair back into its byte, so the address is made of the low 24 bits that the spelling
// stands for directly.
int PutHostAddress(std::int32_t n, unsigned char* out) {
    const std::uint32_t bits = HexSpelledBits(n) & kAddressBits;
    unsigned char* end = out;
    *end++ = '1';
    *end++ = '0';
    *end++ = '.';
    end = PutByte(end, bits >> 16);
    *end++ = '.';
    end = PutByte(end, (bits >> 8) & 0xFFU);
    *end++ = '.';
    end = PutByte(end, bits & 0xFFU);
    return static_cast<int>(end - out);
}

Text HostAddressText(std::int32_t n) {
    unsigned char address[kHostAddressRoom];
    return Text(address, PutHostAddress(n, address));
}

}  // namespace tarvelin
