// Conversions between the program's own values and the host's, for the tests only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/exit_status.h"
#include "textops/textops.h"

namespace tarvelin::testing {

inline Text T(const std::string& s) {
    return Text(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
}

inline std::string S(const Text& t) { return std::string(reinterpret_cast<const char*>(t.Bytes()), static_cast<std::size_t>(t.Size())); }

// On x86-64 the hosted long double is the same 80-bit format: its first ten bytes are the
// significand (8 bytes, little endian) and then sign and exponent.
static_assert(sizeof(long double) >= 10, "the tests need the 80-bit long double of x86");

inline Extended FromLongDouble(long double v) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &v, sizeof v);
    Extended x;
    std::memcpy(&x.significand, bytes, 8);
    std::memcpy(&x.signAndExponent, bytes + 8, 2);
    return x;
}

inline long double ToLongDouble(Extended x) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &x.significand, 8);
    std::memcpy(bytes + 8, &x.signAndExponent, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

inline std::string Hex(Extended x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04X:%016llX", x.signAndExponent, static_cast<unsigned long long>(x.significand));
    return buffer;
}

}  // namespace tarvelin::testing
