// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The fields of the 80-bit extended value, for the number operations inside textops/ only: its
// layout, the power of two its lowest significand bit weighs, and building a value from a
// magnitude that is already exact.
#pragma once

#include <cstdint>

#include "textops/textops.h"

namespace tarvelin {

inline constexpr int kExponentBias = 16383;
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;
inline constexpr int kSignificandBits = 64;
inline constexpr int kLastSignificandBit = kSignificandBits - 1;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << kLastSignificandBit;
// The weight, as a power of two, of the lowest significand bit of the subnormals (and of the
// smallest normals, which share it).
inline constexpr int kSubnormalLowBitExponent = 1 - kExponentBias - kLastSignificandBit;

inline bool IsNegative(Extended x) { return (x.signAndExponent & kSignBit) != 0; }

inline int ExponentField(Extended x) { return x.signAndExponent & kExponentMask; }

// The power of two that the significand's lowest bit weighs.
inline int LowBitExponent(Extended x) {
    const int field = ExponentField(x);
    return (field == 0 ? 1 : field) - kExponentBias - kLastSignificandBit;
}

inline Extended SignedZero(bool negative) { return Extended{negative ? kSignBit : std::uint16_t{0}, 0}; }

// magnitude * 2^lowBitExponent, exact; the magnitude fits 64 bits.
inline Extended Normalized(bool negative, std::uint64_t magnitude, int lowBitExponent) {
    if (magnitude == 0) {
        return SignedZero(negative);
    }
    const int shift = __builtin_clzll(magnitude);
    magnitude <<= shift;
    lowBitExponent -= shift;
    const int field = lowBitExponent + kLastSignificandBit + kExponentBias;
    return Extended{static_cast<std::uint16_t>((negative ? kSignBit : 0) | field), magnitude};
}

inline int BitLength(std::uint64_t v) { return v == 0 ? 0 : kSignificandBits - __builtin_clzll(v); }

}  // namespace tarvelin
