// Conversions between the program's own values and the host's, for the tests only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "platform/exit_status.h"
#include "textops/textops.h"

namespace tarvelin::testing {

inline Text T(const std::string& s) {
    return Text(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
}

inline std::string S(const Text& t) { return std::string(reinterpret_cast<const char*>(t.Bytes()), static_cast<std::size_t>(t.Size())); }

// On x86 (x86-64 and i386) the hosted long double is the same 80-bit format as Extended: its
// first ten bytes are the significand (8 bytes, little endian) and then sign and exponent. The
// tests that take it for their reference run where it is; elsewhere (binary128 on arm64 and
// s390x, plain double on armhf) the differential against the x86-64 core holds the conversions.
inline constexpr bool kHostHasExtended =
    std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384;
inline constexpr const char* kNoExtendedReason =
    "this machine's long double is not the 80-bit format, so the reference is absent here; the differential "
    "run against the x86-64 core (the linux_*_differential test) holds NumericValue and DecimalText instead";

// Where kHostHasExtended is false these two give nothing meaningful; the room for ten bytes only
// keeps them within their arrays.
inline constexpr std::size_t kLongDoubleRoom = sizeof(long double) < 10 ? 10 : sizeof(long double);

inline Extended FromLongDouble(long double v) {
    unsigned char bytes[kLongDoubleRoom] = {};
    std::memcpy(bytes, &v, sizeof v);
    Extended x;
    std::memcpy(&x.significand, bytes, 8);
    std::memcpy(&x.signAndExponent, bytes + 8, 2);
    return x;
}

inline long double ToLongDouble(Extended x) {
    unsigned char bytes[kLongDoubleRoom] = {};
    std::memcpy(bytes, &x.significand, 8);
    std::memcpy(bytes + 8, &x.signAndExponent, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// The fields of a whole number from its bits alone, and the next 80-bit value above or below a
// normal or zero one: a reference that needs no 80-bit hardware.
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr int kExponentBias = 16383;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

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
