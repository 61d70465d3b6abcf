// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Conversions between the program's own values and the host's, for the tests only.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "port/exit_status.h"
#include "textops/textops.h"

namespace tarvelin::testing {

inline Text T(const std::string& s) {
    return Text(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
}

inline std::string S(const Text& t) { return std::string(reinterpret_cast<const char*>(t.Bytes()), static_cast<std::size_t>(t.Size())); }

// The parts of the 80-bit format.
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint16_t kInfinityField = 0x7FFF;
inline constexpr int kExponentBias = 16383;
inline constexpr int kSignificandBits = 64;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// On x86 (x86-64 and i386) the hosted long double is the same 80-bit format as Extended: its
// first ten bytes are the significand (8 bytes, little endian) and then sign and exponent. The
// tests that take its arithmetic (strtold, nextafter) for their reference run where it is.
inline constexpr bool kHostHasExtended =
    std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384;
// Where long double is wider (binary128 on arm64 and s390x) it still holds every 80-bit value
// exactly, the subnormals too, and the tests whose reference needs no more than that (printf's
// exact digits, the hardware's floor, whole numbers) run there as well. On armhf (plain double)
// neither kind runs, and the differential against the x86-64 core holds the conversions.
inline constexpr bool kHostHoldsExtended =
    std::numeric_limits<long double>::digits >= kSignificandBits &&
    std::numeric_limits<long double>::max_exponent >= 16384 &&
    std::numeric_limits<long double>::min_exponent - std::numeric_limits<long double>::digits <= 1 - kExponentBias - 63;
inline constexpr const char* kNoExtendedReason =
    "this machine's long double is not the 80-bit format, so the reference is absent here; the differential "
    "run against the x86-64 core (the linux_*_differential test) holds NumericValue and DecimalText instead";
inline constexpr const char* kNoHeldExtendedReason =
    "this machine's long double cannot hold every 80-bit value, so the reference is absent here; the "
    "differential run against the x86-64 core (the linux_*_differential test) holds NumericValue and "
    "DecimalText instead";

// On x86 the bytes themselves; where long double is wider, by its exponent and significand,
// exactly for every value that the 80-bit format holds. Where kHostHoldsExtended is false these
// two give nothing meaningful; the room for ten bytes only keeps them within their arrays.
inline constexpr std::size_t kLongDoubleRoom = sizeof(long double) < 10 ? 10 : sizeof(long double);

inline Extended FromLongDouble(long double v) {
    Extended x;
    if constexpr (kHostHasExtended) {
        unsigned char bytes[kLongDoubleRoom] = {};
        std::memcpy(bytes, &v, sizeof v);
        std::memcpy(&x.significand, bytes, 8);
        std::memcpy(&x.signAndExponent, bytes + 8, 2);
        return x;
    }
    x.signAndExponent = std::signbit(v) ? kSignBit : 0;
    const long double magnitude = std::fabs(v);
    if (!std::isfinite(magnitude)) {
        x.signAndExponent |= kInfinityField;
        x.significand = std::isnan(magnitude) ? kIntegerBit | (kIntegerBit >> 1) : kIntegerBit;
        return x;
    }
    if (magnitude == 0) {
        return x;
    }
    int exponent = 0;
    const long double fraction = std::frexp(magnitude, &exponent);  // in [1/2, 1)
    const int field = exponent - 1 + kExponentBias;
    if (field >= 1) {
        x.signAndExponent |= static_cast<std::uint16_t>(field);
        x.significand = static_cast<std::uint64_t>(std::ldexp(fraction, kSignificandBits));
    } else {  // subnormal: the significand counts units of 2^(1 - bias - 63)
        x.significand = static_cast<std::uint64_t>(std::ldexp(magnitude, kExponentBias - 1 + kSignificandBits - 1));
    }
    return x;
}

inline long double ToLongDouble(Extended x) {
    if constexpr (kHostHasExtended) {
        unsigned char bytes[kLongDoubleRoom] = {};
        std::memcpy(bytes, &x.significand, 8);
        std::memcpy(bytes + 8, &x.signAndExponent, 2);
        long double v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }
    const int field = x.signAndExponent & kInfinityField;
    long double magnitude = 0;
    if (field == kInfinityField) {
        magnitude = (x.significand << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                              : std::numeric_limits<long double>::quiet_NaN();
    } else {
        magnitude = std::ldexp(static_cast<long double>(x.significand),
                               (field == 0 ? 1 : field) - kExponentBias - (kSignificandBits - 1));
    }
    return (x.signAndExponent & kSignBit) != 0 ? -magnitude : magnitude;
}

// The fields of a whole number from its bits alone, and the next 80-bit value above or below a
// normal or zero one: a reference that needs no 80-bit hardware.
inline Extended WholeFields(std::int64_t n) {
    if (n == 0) {
        return Extended{};
    }
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    int exponent = 63;
    while ((magnitude & kIntegerBit) == 0) {
        magnitude <<= 1;
        --exponent;
    }
    return Extended{static_cast<std::uint16_t>((n < 0 ? kSignBit : 0) | (kExponentBias + exponent)), magnitude};
}

inline Extended NextToward(Extended x, bool down) {
    const bool negative = (x.signAndExponent & kSignBit) != 0;
    if ((x.signAndExponent & ~kSignBit) == 0) {  // zero: the smallest subnormal of the sign
        return Extended{static_cast<std::uint16_t>(down ? kSignBit : 0), 1};
    }
    if (down == negative) {  // away from zero
        if (++x.significand == 0) {
            x.significand = kIntegerBit;
            ++x.signAndExponent;
        }
    } else if (x.significand == kIntegerBit) {
        x.significand = ~std::uint64_t{0};
        --x.signAndExponent;
    } else {
        --x.significand;
    }
    return x;
}

inline std::string Hex(Extended x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04X:%016llX", x.signAndExponent, static_cast<unsigned long long>(x.significand));
    return buffer;
}

}  // namespace tarvelin::testing
