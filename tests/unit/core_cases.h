// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The core's case tables, shared by the host's unit tests and the DOS test program, so that the
// 16-bit build is held to the same cases. Freestanding: plain structs of string views (their
// lengths are counted when the tables are compiled) and integers. Values are written as their
// 80-bit fields: sign and exponent, then the significand.
#pragma once

#include <cstdint>
#include <string_view>

#include "generator/steps.h"
#include "textops/textops.h"

namespace tarvelin::cases {

struct TrimCase {
    std::string_view in;
    std::string_view left;
    std::string_view right;
};

inline constexpr TrimCase kTrimCases[] = {
    {"", "", ""},
    {"   ", "", ""},
    {"  a b  ", "a b  ", "  a b"},
    {"\tx\t", "\tx\t", "\tx\t"},
    {" \n", "\n", " \n"},
};

// LeftPart(s, n), RightPart(s, n), MiddlePart(s, start), MiddlePart(s, start, n)
struct PartsCase {
    std::string_view s;
    int start;
    int n;
    std::string_view left;
    std::string_view right;
    std::string_view middleToEnd;
    std::string_view middle;
};

inline constexpr PartsCase kPartsCases[] = {
    {"ABCDE", 1, 0, "", "", "ABCDE", ""},
    {"ABCDE", 2, 3, "ABC", "CDE", "BCDE", "BCD"},
    {"ABCDE", 5, 9, "ABCDE", "ABCDE", "E", "E"},
    {"ABCDE", 6, 1, "A", "E", "", ""},
    {"ABCDE", 99, 5, "ABCDE", "ABCDE", "", ""},
    {"", 1, 3, "", "", "", ""},
};

struct SearchCase {
    int start;
    std::string_view s;
    std::string_view pattern;
    int found;
};

inline constexpr SearchCase kFindCases[] = {
    {1, "WAN 3", " ", 4},
    {1, "WAN", " ", 0},
    {1, "", "", 0},
    {3, "", "X", 0},
    {4, "ABC", "", 0},
    {2, "ABC", "", 2},
    {1, "ABAB", "AB", 1},
    {2, "ABAB", "AB", 3},
    {3, "ABC", "CD", 0},
    {1, "AB", "ABC", 0},
    {1, "aA", "A", 2},
};

inline constexpr SearchCase kFindAnyCases[] = {
    {1, "A5", "0123456789", 2},
    {1, "", "0123456789", 0},
    {1, "", "", 0},
    {3, "AB", "", 0},
    {2, "AB", "", 2},
    {2, "9A9", "9", 3},
    {1, "ABC", "XYZ", 0},
};

struct ReplaceCase {
    std::string_view s;
    std::string_view pattern;
    std::string_view replacement;
    std::string_view result;
};

inline constexpr ReplaceCase kReplaceCases[] = {
    {" 10. 0. 3. 232", " ", "", "10.0.3.232"},
    {"AAA", "AA", "B", "BA"},
    {"AB", "", "X", "AB"},
    {"", "A", "X", ""},
    {"A", "AB", "X", "A"},
    {"ABC", "X", "Y", "ABC"},
    {"ABA", "A", "AA", "AABAA"},
    {"   ", " ", "", ""},
    {"x y", " ", "--", "x--y"},
};

struct ReadCase {
    std::string_view text;
    Extended value;
};

inline constexpr Extended kTwoTo127{0x407E, 0x8000000000000000ULL};
inline constexpr std::uint16_t kNegativeZero = 0x8000;

inline constexpr ReadCase kDecimalReadCases[] = {
    {"1", {0x3FFF, 0x8000000000000000ULL}},
    {"1000", {0x4008, 0xFA00000000000000ULL}},
    {"1E3", {0x4008, 0xFA00000000000000ULL}},
    {"1d3", {0x4008, 0xFA00000000000000ULL}},
    {"1e+3", {0x4008, 0xFA00000000000000ULL}},
    {"1E", {0x3FFF, 0x8000000000000000ULL}},
    {"1E+", {0x3FFF, 0x8000000000000000ULL}},
    {"1E+-3", {0x3FFF, 0x8000000000000000ULL}},
    {"12ABC", {0x4002, 0xC000000000000000ULL}},
    {".5", {0x3FFE, 0x8000000000000000ULL}},
    {"+.5", {0x3FFE, 0x8000000000000000ULL}},
    {"1.5.3", {0x3FFF, 0xC000000000000000ULL}},
    {"1,000", {0x3FFF, 0x8000000000000000ULL}},
    {"1 000", {0x3FFF, 0x8000000000000000ULL}},
    {" \t\n12", {0x4002, 0xC000000000000000ULL}},
    {"-1.5", {0xBFFF, 0xC000000000000000ULL}},
    {"0.1", {0x3FFB, 0xCCCCCCCCCCCCCCCDULL}},
    {"000.10", {0x3FFB, 0xCCCCCCCCCCCCCCCDULL}},
    {"2.9", {0x4000, 0xB99999999999999AULL}},
    {"0.7", {0x3FFE, 0xB333333333333333ULL}},
    {"25E-2", {0x3FFD, 0x8000000000000000ULL}},
    {"1e-8", {0x3FE4, 0xABCC77118461CEFDULL}},
    // An exact tie between two neighbours rounds to the even one.
    {"737869762948382065E2", {0x4041, 0x8000000000000004ULL}},
    // Digits after the 18th are dropped, not rounded, but still place the point.
    {"12345678901234567899", {0x403E, 0xAB54A98CEB1F0A78ULL}},
    {"123456789012345678E2", {0x403E, 0xAB54A98CEB1F0A78ULL}},
    {"9.99e4931", {0x7FFE, 0xD6F59CFA9996639CULL}},
    // Below the normal range the value keeps only the bits a subnormal has.
    {"1e-4932", {0x0000, 0x261247C8F29357F0ULL}},
    {"5e-4933", {0x0000, 0x130923E47949ABF8ULL}},
    {"1e-4933", {0x0000, 0x03CEA0C74B752265ULL}},
    // From decimal position 4933 on the value saturates at 2^127, below -4932 it is zero.
    {"1E5000", kTwoTo127},
    {"1e4932", kTwoTo127},
    {"-1E5000", {0xC07E, 0x8000000000000000ULL}},
    {"1E99999", kTwoTo127},
    {"1E12345", kTwoTo127},
    {"1E-5000", {0x0000, 0}},
    {"1e-4950", {0x0000, 0}},
    {"-1E-5000", {kNegativeZero, 0}},
    {"0.0001e-4930", {0x0000, 0}},
    {"0E9999", {0x0000, 0}},
    {"-0", {kNegativeZero, 0}},
    // No digit in the mantissa reads zero.
    {"", {0x0000, 0}},
    {".", {0x0000, 0}},
    {"+", {0x0000, 0}},
    {"-", {0x0000, 0}},
    {"E5", {0x0000, 0}},
    {".E5", {0x0000, 0}},
    {"ABC", {0x0000, 0}},
    {"- 5", {0x0000, 0}},
    {"\r5", {0x0000, 0}},
    {"-&H10", {0x0000, 0}},
};

struct BasedCase {
    std::string_view text;
    std::int64_t value;
};

// The reading of a based integer after "&", as literal texts and the values they read, each
// written from the rule rather than from the reading's code: a reference that repeated the
// code's branches would repeat a wrong one too.
inline constexpr BasedCase kBasedReadCases[] = {
    // The base letter, in either case: H for 16, O or Q for 8, B for 2; without one the base is 8
    // and the character is the first digit, whatever letter it is.
    {"&HE8", 232},
    {"&he8", 232},
    {"&hE8", 232},
    {"&h0a", 10},
    {"&hff", 255},
    {"&17", 15},
    {"&O17", 15},
    {"&o17", 15},
    {"&Q17", 15},
    {"&q17", 15},
    {"&B101", 5},
    {"&b101", 5},
    {"&D10", 0},
    {"&E8", 0},
    {"&X1F", 0},
    {"&&H10", 0},
    {"& H10", 0},
    // Digits of the base, letters in either case; the first digit beyond the base ends them.
    {"&HaBc", 2748},
    {"&HABCDEF", 11259375},
    {"&Habcdef", 11259375},
    {"&HG", 0},
    {"&H1G", 1},
    {"&hfg", 15},
    {"&178", 15},
    {"&18", 1},
    {"&79", 7},
    {"&8", 0},
    {"&O8", 0},
    {"&O78", 7},
    {"&b1012", 5},
    {"&B2", 0},
    {"&B12", 1},
    // No first digit reads zero.
    {"&H", 0},
    {"&", 0},
    {"&B", 0},
    {"&O", 0},
    {"&Q", 0},
    {"&H%", 0},
    {"&H ", 0},
    {"&H-1", 0},
    {"&H 10", 0},
    // Leading blanks, tabs and line feeds are skipped, a carriage return or a sign is not.
    {"  &H10", 16},
    {"\t\n&H10", 16},
    {"\r&H10", 0},
    {"+&H10", 0},
    // What follows the digits and the suffix is ignored: a second suffix among it.
    {"&H10 20", 16},
    {"&H10,5", 16},
    {"&H10-1", 16},
    {"&H10Z", 16},
    {"&H10%%", 16},
    {"&HFFFF%&", -1},
    {"&HFFFF&%", 65535},
    {"&HFFFF&?", 65535},
    {"&HFFFF?&", 65535},
    {"&HFFFF&&&", -1},
    {"&HFFFF????", 65535},
    // Bit 15 of a 16-bit value, and bit 31 of a 32-bit one, make it negative...
    {"&H7FFF", 32767},
    {"&H8000", -32768},
    {"&H8000%", -32768},
    {"&H8000&&", -32768},
    {"&HFFFF", -1},
    {"&HFFFF%", -1},
    {"&HFFFF&&", -1},
    {"&177777", -1},
    {"&100000", -32768},
    {"&B1000000000000000", -32768},
    {"&H10000", 65536},
    {"&H18000", 98304},
    {"&H7FFFFFFF", 2147483647},
    {"&H80000000", -2147483647 - 1},
    {"&H80000000&", -2147483647 - 1},
    {"&HFFFFFFFF", -1},
    {"&HFFFFFFFF&", -1},
    {"&H100000000", 4294967296},
    // ...and wider values are 64-bit ones, whose bit 63 makes them negative...
    {"&H7FFFFFFFFFFFFFFF", INT64_MAX},
    {"&H8000000000000000", INT64_MIN},
    {"&H8000000000000000&&", INT64_MIN},
    {"&HFFFFFFFFFFFFFFFF", -1},
    {"&1000000000000000000000", INT64_MIN},
    {"&1777777777777777777777", -1},
    // ...unless the suffix widens it, the first digit is a zero, or it is taken unsigned.
    {"&HFFFF&", 65535},
    {"&H8000&", 32768},
    {"&HFFFFFFFF&&", 4294967295},
    {"&H80000000&&", 2147483648},
    {"&H0", 0},
    {"&H0FFFF", 65535},
    {"&H08000", 32768},
    {"&077777", 32767},
    {"&0177777", 65535},
    {"&H0FFFFFFFF", 4294967295},
    {"&H0FFFFFFFFFFFFFFFF", -1},
    {"&H08000000000000000", INT64_MIN},
    {"&HFFFF?", 65535},
    {"&H8000?", 32768},
    {"&HFFFF??", 65535},
    {"&HFFFF???", 65535},
    {"&H80000000?", 2147483648},
    {"&HFFFFFFFF?", 4294967295},
    {"&H7FFFFFFFFFFFFFFF?", INT64_MAX},
    // A "?" value that needs all 64 bits reads zero; a first digit zero takes it as it is.
    {"&HFFFFFFFFFFFFFFFF?", 0},
    {"&H8000000000000000?", 0},
    {"&H0FFFFFFFFFFFFFFFF?", -1},
    // More than 64 bits read zero, however many leading zeros come first.
    {"&H10000000000000000", 0},
    {"&H1FFFFFFFFFFFFFFFF", 0},
    {"&H010000000000000000", 0},
    {"&H10000000000000000?", 0},
    {"&2000000000000000000000", 0},
    {"&B10000000000000000000000000000000000000000000000000000000000000000", 0},
    {"&H00000000000000000000001", 1},
    {"&B1111111111111111111111111111111111111111111111111111111111111111", -1},
};

struct FloorCase {
    Extended x;
    Extended floored;
};

inline constexpr FloorCase kFloorCases[] = {
    {{0x3FFE, 0xB333333333333333ULL}, {0x0000, 0}},                                      // 0.7
    {{0x4000, 0xB99999999999999AULL}, {0x4000, 0x8000000000000000ULL}},                  // 2.9
    {{0xC000, 0x9333333333333333ULL}, {0xC000, 0xC000000000000000ULL}},                  // -2.3
    {{kNegativeZero, 0}, {kNegativeZero, 0}},                                            // -0
    {{0xBFFE, 0x8000000000000000ULL}, {0xBFFF, 0x8000000000000000ULL}},                  // -0.5
    {{0xBFFF, 0xC000000000000000ULL}, {0xC000, 0x8000000000000000ULL}},                  // -1.5
    {{0x8000, 0x0000000000000001ULL}, {0xBFFF, 0x8000000000000000ULL}},                  // a negative subnormal
    {{0x4062, 0xC9F2C9CD04674EDFULL}, {0x4062, 0xC9F2C9CD04674EDFULL}},                  // 1e30
    {kTwoTo127, kTwoTo127},
    {{0x403C, 0xFFFFFFFFFFFFFFFEULL}, {0x403C, 0xFFFFFFFFFFFFFFFCULL}},                  // 2^62 - 0.5
    {{0xC03C, 0xFFFFFFFFFFFFFFFEULL}, {0xC03D, 0x8000000000000000ULL}},                  // -(2^62 - 0.5)
};

struct StoreCase {
    Extended x;
    int stored;
};

// Rounding to nearest with ties to even, as the hardware stores a value into an integer.
inline constexpr StoreCase kStoreInt16Cases[] = {
    {{0x4000, 0xA000000000000000ULL}, 2},       // 2.5
    {{0x4000, 0xE000000000000000ULL}, 4},       // 3.5
    {{0xC000, 0xA000000000000000ULL}, -2},      // -2.5
    {{0x3FFD, 0xFAE147AE147AE148ULL}, 0},       // 0.49
    {{kNegativeZero, 0}, 0},
    {{0x400D, 0xFFFECCCCCCCCCCCDULL}, 32767},   // 32767.4
    {{0xC00E, 0x8000800000000000ULL}, -32768},  // -32768.5
    {{0x400D, 0xFFFE000000000000ULL}, 32767},
    {{0xC00E, 0x8000000000000000ULL}, -32768},
    {{0x0000, 0x0000000000000001ULL}, 0},       // the smallest subnormal
};

struct DecimalTextCase {
    Extended x;
    int digits;
    std::string_view text;
};

inline constexpr DecimalTextCase kDecimalTextCases[] = {
    {{0x0000, 0x0000000000000000ULL}, 7, " 0"},  // 0
    {{0x8000, 0x0000000000000000ULL}, 7, " 0"},  // -0
    {{0x4002, 0xA000000000000000ULL}, 7, " 10"},  // 10
    {{0x4008, 0xFA00000000000000ULL}, 7, " 1000"},  // 1000
    {{0x4006, 0xE800000000000000ULL}, 15, " 232"},  // 232
    {{0xC001, 0xA000000000000000ULL}, 7, "-5"},  // -5
    {{0x4013, 0x96B4380000000000ULL}, 7, " 1234567"},  // 1234567
    {{0x3FFF, 0xC000000000000000ULL}, 7, " 1.5"},  // 1.5
    {{0xBFFF, 0xC000000000000000ULL}, 7, "-1.5"},  // -1.5
    {{0x3FFE, 0x8000000000000000ULL}, 7, " .5"},  // .5
    {{0x3FFF, 0x8666666666666666ULL}, 7, " 1.05"},  // 1.05
    {{0x3FFF, 0x8666666666666666ULL}, 15, " 1.05"},  // 1.05
    {{0x3FFB, 0xCCCCCCCCCCCCCCCDULL}, 15, " .1"},  // 0.1
    {{0x3FE7, 0xD6BF94D5E57A42BCULL}, 7, " .0000001"},  // 1e-7
    {{0x3FFD, 0xAAAAAAAAAAAAAAABULL}, 7, " .3333333"},  // 1/3
    {{0x3FFE, 0xAAAAAAAAAAAAAAABULL}, 7, " .6666667"},  // 2/3
    {{0x3FFE, 0xAAAAAAAAAAAAAAABULL}, 15, " .666666666666667"},  // 2/3
    {{0x4016, 0x9896800000000000ULL}, 7, " 1E+7"},  // 1e7
    {{0x4016, 0xBC614E0000000000ULL}, 7, " 1.234568E+7"},  // 12345678
    {{0x3FE4, 0xABCC77118461CEFDULL}, 7, " 1E-8"},  // 1e-8
    {{0x3FE4, 0xB4637D0597CD1956ULL}, 7, " 1.05E-8"},  // 1.05e-8
    {{0x407E, 0x8000000000000000ULL}, 7, " 1.701412E+38"},  // 2^127
    {{0x7FFE, 0xFFFFFFFFFFFFFFFFULL}, 7, " 1.189731E+4932"},  // largest
    {{0x0000, 0x0000000000000001ULL}, 7, " 3.6452E-4951"},  // smallest subnormal
    {{0x8C17, 0x9C3D73864F3805C0ULL}, 15, "-1E-4000"},  // -1e-4000
    {{0x4002, 0x9FFFFF79C842FA51ULL}, 7, " 10"},  // 9.9999995
    {{0x4016, 0x98967F8000000000ULL}, 7, " 1E+7"},  // 9999999.5
    {{0x4030, 0xE35FA9319FFFE000ULL}, 15, " 1E+15"},  // 999999999999999.5
    {{0x4000, 0xA000000000000000ULL}, 1, " 3"},  // 2.5
    {{0xC000, 0xA000000000000000ULL}, 1, "-3"},  // -2.5
    {{0x3FFC, 0x8000000000000000ULL}, 2, " .13"},  // 0.125
    {{0x3FFF, 0xA000000000000000ULL}, 2, " 1.3"},  // 1.25
    {{0x4037, 0xDB4DA5D31879A700ULL}, 18, " 123456789012345678"},  // 123456789012345678
};

struct HexCase {
    std::int32_t n;
    std::string_view text;
};

inline constexpr HexCase kHexTextCases[] = {
    {0, "0"},          {1, "1"},          {255, "FF"},       {1000, "3E8"},          {65536, "10000"},
    {INT32_MAX, "7FFFFFFF"}, {-1, "FFFF"}, {-32768, "8000"}, {-32769, "FFFF7FFF"}, {INT32_MIN, "80000000"},
};

// The host address of a route number, through its hexadecimal spelling: negative numbers down
// to -32768 are spelled in 16 bits, below that in 32.
inline constexpr HexCase kHostAddressCases[] = {
    {1, "10.0.0.1"},         {255, "10.0.0.255"},       {256, "10.0.1.0"},          {257, "10.0.1.1"},
    {1000, "10.0.3.232"},    {0, "10.0.0.0"},           {0xABCDEF, "10.171.205.239"}, {(1 << 24) - 1, "10.255.255.255"},
    {(1 << 24) + 1, "10.0.0.1"}, {INT32_MAX, "10.255.255.255"}, {-1, "10.0.255.255"}, {-32768, "10.0.128.0"},
    {-32769, "10.255.127.255"}, {INT32_MIN, "10.0.0.0"},
};

inline Text TextOf(std::string_view s) { return Text(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size())); }

// A value's fields as the tables write them, "SSEE:significand" in hexadecimal, naming the input
// of a failed case.
inline Text FieldsOf(Extended x) {
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    constexpr int kExponentDigits = 4;
    constexpr int kSignificandDigits = 16;
    Text text(kExponentDigits + 1 + kSignificandDigits);
    unsigned char* out = text.MutableBytes();
    for (int i = 0; i < kExponentDigits; ++i) {
        out[i] = kHexDigits[(x.signAndExponent >> (4 * (kExponentDigits - 1 - i))) & 0xFU];
    }
    out[kExponentDigits] = ':';
    for (int i = 0; i < kSignificandDigits; ++i) {
        out[kExponentDigits + 1 + i] = kHexDigits[(x.significand >> (4 * (kSignificandDigits - 1 - i))) & 0xFU];
    }
    return text;
}

// A whole number in decimal, written here rather than by the core under test, so that a failed
// case is named right however the core fails.
inline Text NumberOf(std::int32_t n) {
    constexpr int kMostDigits = 11;  // a sign and ten digits
    unsigned char digits[kMostDigits];
    int at = kMostDigits;
    std::uint32_t magnitude = n < 0 ? 0U - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    do {
        digits[--at] = static_cast<unsigned char>('0' + magnitude % 10U);
        magnitude /= 10U;
    } while (magnitude != 0U);
    if (n < 0) {
        digits[--at] = '-';
    }
    return Text(digits + at, kMostDigits - at);
}

// Runs one case of a table above; check(passed, operation, input, expected, actual) hears of each
// result it checks, the last four as texts, so that a failure can show what went in, what should
// have come out and what did.
template <typename Check>
void RunCase(const TrimCase& c, Check&& check) {
    const Text in = TextOf(c.in);
    const Text left = LeftTrim(in);
    const Text right = RightTrim(in);
    check(left == TextOf(c.left), "LeftTrim", in, TextOf(c.left), left);
    check(right == TextOf(c.right), "RightTrim", in, TextOf(c.right), right);
}

template <typename Check>
void RunCase(const PartsCase& c, Check&& check) {
    const Text s = TextOf(c.s);
    const Text left = LeftPart(s, c.n);
    const Text right = RightPart(s, c.n);
    const Text middleToEnd = MiddlePart(s, c.start);
    const Text middle = MiddlePart(s, c.start, c.n);
    check(left == TextOf(c.left), "LeftPart", s, TextOf(c.left), left);
    check(right == TextOf(c.right), "RightPart", s, TextOf(c.right), right);
    check(middleToEnd == TextOf(c.middleToEnd), "MiddlePart to the end", s, TextOf(c.middleToEnd), middleToEnd);
    check(middle == TextOf(c.middle), "MiddlePart", s, TextOf(c.middle), middle);
}

// Find and FindAny share their case's shape, so the table says which of them it is for.
template <typename Check>
void RunFindCase(const SearchCase& c, Check&& check) {
    const int found = Find(c.start, TextOf(c.s), TextOf(c.pattern));
    check(found == c.found, "Find", TextOf(c.s), NumberOf(c.found), NumberOf(found));
}

template <typename Check>
void RunFindAnyCase(const SearchCase& c, Check&& check) {
    const int found = FindAny(c.start, TextOf(c.s), TextOf(c.pattern));
    check(found == c.found, "FindAny", TextOf(c.s), NumberOf(c.found), NumberOf(found));
}

template <typename Check>
void RunCase(const ReplaceCase& c, Check&& check) {
    const Text result = ReplaceAll(TextOf(c.s), TextOf(c.pattern), TextOf(c.replacement));
    check(result == TextOf(c.result), "ReplaceAll", TextOf(c.s), TextOf(c.result), result);
}

template <typename Check>
void RunCase(const ReadCase& c, Check&& check) {
    const Extended value = NumericValue(TextOf(c.text));
    check(value == c.value, "NumericValue", TextOf(c.text), FieldsOf(c.value), FieldsOf(value));
}

template <typename Check>
void RunCase(const BasedCase& c, Check&& check) {
    const Extended value = NumericValue(TextOf(c.text));
    check(value == ToExtended(c.value), "NumericValue", TextOf(c.text), FieldsOf(ToExtended(c.value)), FieldsOf(value));
}

template <typename Check>
void RunCase(const FloorCase& c, Check&& check) {
    const Extended floored = Floor(c.x);
    check(floored == c.floored, "Floor", FieldsOf(c.x), FieldsOf(c.floored), FieldsOf(floored));
}

template <typename Check>
void RunCase(const StoreCase& c, Check&& check) {
    const int stored = StoreInt16(c.x);
    check(stored == c.stored, "StoreInt16", FieldsOf(c.x), NumberOf(c.stored), NumberOf(stored));
}

template <typename Check>
void RunCase(const DecimalTextCase& c, Check&& check) {
    const Text text = DecimalText(c.x, c.digits);
    check(text == TextOf(c.text), "DecimalText", Concatenate(FieldsOf(c.x), " in ", NumberOf(c.digits), " digits"),
          TextOf(c.text), text);
}

// HexText and HostAddressText share their case's shape, so the table says which of them it is for.
template <typename Check>
void RunHexTextCase(const HexCase& c, Check&& check) {
    const Text text = HexText(c.n);
    check(text == TextOf(c.text), "HexText", NumberOf(c.n), TextOf(c.text), text);
}

template <typename Check>
void RunHostAddressCase(const HexCase& c, Check&& check) {
    const Text text = HostAddressText(c.n);
    check(text == TextOf(c.text), "HostAddressText", NumberOf(c.n), TextOf(c.text), text);
}

// Each table with its name and the runner of one of its cases: visit(name, table, run) hears of
// every table, so that the DOS program runs every case at once and the host's unit tests make a
// test of each (tests/unit/core_cases_test.cpp).
template <typename Visit>
void VisitCoreTables(Visit&& visit) {
    const auto run = [](const auto& c, auto&& check) { RunCase(c, check); };
    visit("Trim", kTrimCases, run);
    visit("Parts", kPartsCases, run);
    visit("Find", kFindCases, [](const SearchCase& c, auto&& check) { RunFindCase(c, check); });
    visit("FindAny", kFindAnyCases, [](const SearchCase& c, auto&& check) { RunFindAnyCase(c, check); });
    visit("Replace", kReplaceCases, run);
    visit("DecimalRead", kDecimalReadCases, run);
    visit("BasedRead", kBasedReadCases, run);
    visit("Floor", kFloorCases, run);
    visit("StoreInt16", kStoreInt16Cases, run);
    visit("DecimalText", kDecimalTextCases, run);
    visit("HexText", kHexTextCases, [](const HexCase& c, auto&& check) { RunHexTextCase(c, check); });
    visit("HostAddress", kHostAddressCases, [](const HexCase& c, auto&& check) { RunHostAddressCase(c, check); });
}

// Runs every case above, each result told to check as RunCase tells it.
template <typename Check>
void RunCoreCases(Check&& check) {
    VisitCoreTables([&check](const char*, const auto& table, const auto& run) {
        for (const auto& c : table) {
            run(c, check);
        }
    });
}

}  // namespace tarvelin::cases
