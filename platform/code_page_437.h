// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Code page 437, the program's character set, as Unicode: the one table from which every
// platform that reads text typed in Unicode (the Windows command line, a UTF-8 argument vector,
// the page's fields) converts it, and from which the page's own copy is made at build time.
#pragma once

#include <cstdint>

namespace platform {

// The byte that stands for a character code page 437 cannot hold: the black square, which is
// visible, is no "?" (that would ask for the help screen) and no control character.
inline constexpr unsigned char kStandIn = 0xFE;

// The characters of code page 437 from 80h on, in byte order. The bytes below 80h are the same
// code points (controls included, as Windows maps them), so they need no table.
inline constexpr char16_t kCodePage437UpperHalf[128] = {
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',  // 80h
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',  // 90h
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',  // A0h
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',  // B0h
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',  // C0h
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',  // D0h
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',  // E0h
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',  // F0h
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
};

// The code page 437 byte of a Unicode character, or the stand-in. Only exact matches count:
// best-fit mappings would turn letters the code page lacks into look-alikes, and a name the
// router knows must not appear by accident.
constexpr unsigned char CodePage437Byte(std::uint32_t codePoint) {
    constexpr std::uint32_t kAsciiEnd = 0x80;
    if (codePoint < kAsciiEnd) {
        return static_cast<unsigned char>(codePoint);
    }
    for (unsigned i = 0; i < sizeof kCodePage437UpperHalf / sizeof kCodePage437UpperHalf[0]; ++i) {
        if (kCodePage437UpperHalf[i] == codePoint) {
            return static_cast<unsigned char>(kAsciiEnd + i);
        }
    }
    return kStandIn;
}

}  // namespace platform
