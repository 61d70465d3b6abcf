// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The whole-number operations on the extended value: making one of a 64-bit integer, rounding
// down, and storing into 16 bits as the hardware store rounds.
#include "textops/extended_fields.h"
#include "textops/textops.h"

namespace tarvelin {

Extended ToExtended(std::int64_t n) {
    const bool negative = n < 0;
    // Negates in unsigned arithmetic, so that the smallest 64-bit integer gives 2^63 without
    // signed overflow.
    const std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(n) + 1 : static_cast<std::uint64_t>(n);
    return Normalized(negative, magnitude, 0);
}

Extended Floor(Extended x) {
    const int lowBit = LowBitExponent(x);
    if (x.significand == 0 || lowBit >= 0) {
        return x;
    }
    const bool negative = IsNegative(x);
    const int fractionBits = -lowBit;
    // All significand bits lie below the point, so the magnitude is under 1 and the floor is -1 or
    // 0. Leaving here also keeps the shifts below within the word.
    if (fractionBits > kLastSignificandBit) {
        return negative ? ToExtended(-1) : SignedZero(false);
    }
    std::uint64_t whole = x.significand >> fractionBits;
    const bool fraction = (x.significand & ((std::uint64_t{1} << fractionBits) - 1)) != 0;
    if (!fraction) {
        return x;
    }
    // The shift cut towards zero, so a negative value with a fraction needs one more: -2.5 gives
    // 2, then 3, hence -3.
    whole += negative ? 1 : 0;
    return Normalized(negative, whole, 0);
}

std::int16_t StoreInt16(Extended x) {
    constexpr std::uint64_t kMaxMagnitude = 32768;
    const int lowBit = LowBitExponent(x);
    std::uint64_t magnitude = 0;
    if (x.significand == 0) {
        return 0;
    }
    if (lowBit >= 0) {
        // Rejects magnitudes from 65536 up before the left shift, which therefore loses no bits;
        // the exact 16-bit limits are tested at the end.
        if (lowBit >= 16 || (x.significand >> (16 - lowBit)) != 0) {
            FatalError(kOverflow);
        }
        magnitude = x.significand << lowBit;
    } else if (-lowBit <= kLastSignificandBit + 1) {
        const int fractionBits = -lowBit;
        // With every bit in the fraction the whole part is 0, and a shift by the full width would
        // be undefined. Still smaller values skip this branch and stay 0, being below one half.
        magnitude = fractionBits > kLastSignificandBit ? 0 : x.significand >> fractionBits;
        const bool half = ((x.significand >> (fractionBits - 1)) & 1U) != 0;
        const bool beyondHalf = (x.significand & ((std::uint64_t{1} << (fractionBits - 1)) - 1)) != 0;
        // Ties go to the even neighbour: 2.5 stays 2, 3.5 becomes 4, and 2.75 becomes 3 because it
        // is beyond the half.
        if (half && (beyondHalf || (magnitude & 1U) != 0)) {
            ++magnitude;
        }
    }
    const bool negative = IsNegative(x);
    // Tested after rounding, which can cross the limit: 32767.5 rounds to 32768 and is error 6,
    // while -32768.5 rounds to -32768 and fits.
    if (magnitude > kMaxMagnitude || (!negative && magnitude == kMaxMagnitude)) {
        FatalError(kOverflow);
    }
    return static_cast<std::int16_t>(negative ? -static_cast<std::int32_t>(magnitude) : static_cast<std::int32_t>(magnitude));
}

}  // namespace tarvelin
