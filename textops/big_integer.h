// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// A small unsigned big integer for the exact number conversions inside textops/ only: a fixed
// array of 32-bit limbs and the few operations the reading and writing need, multiplying by a
// power of five, shifting, comparing and long division. The operations are in big_integer.cpp.
#pragma once

#include <cstdint>

#include "textops/extended_fields.h"
#include "textops/textops.h"

namespace tarvelin {

// At least the bit length of 5^n, as log2(5) < 2.322.
constexpr int PowerOfFiveBitsAtMost(int n) { return n * 2322 / 1000 + 1; }

constexpr int Larger(int a, int b) { return a > b ? a : b; }

// The limits of the two exact conversions, from which the big integer's capacity is derived.
// Writing: at most this many significant digits; no number has fewer digits before the point
// than the smallest subnormal, 2^-16445 = 3.6E-4951.
inline constexpr int kMaxDecimalTextDigits = 18;
inline constexpr int kSmallestPointPosition = -4950;
// Reading: this many significant digits are kept exactly, later ones dropped; from this decimal
// position on a reading saturates (or, negated, becomes zero); a quotient carries two bits
// beyond the 64 kept, so that its remainder only tells whether it is exact.
inline constexpr int kSignificantDigitsRead = 18;
inline constexpr int kDecimalPositionLimit = 4933;
inline constexpr int kQuotientBits = kSignificandBits + 2;

class BigInt {
public:
    // A power of ten is applied as a power of five and a shift, so the widest values are powers
    // of five times what they scale.
    // Writing scales a significand (below 2^64) by 10^(digits - p), p the count of digits before
    // the point, which the search tries at most one below the true one. The other side of the
    // fraction, a power of two, stays within this: the quotient of the two is only the digits.
    static constexpr int kWidestWritingPower = kMaxDecimalTextDigits - (kSmallestPointPosition - 1);
    // Reading multiplies the kept digits (below 2^64) by 10^n, n at most the highest position read
    // less the one digit kept, or divides them by 10^n, n at most the kept digits and the zeros
    // after the point, with the quotient's bits above the divisor.
    static constexpr int kWidestReadingPower = (kDecimalPositionLimit - 1) - 1;
    static constexpr int kWidestReadingDivisorPower = kSignificantDigitsRead + kDecimalPositionLimit - 1;

    static constexpr int kMaxPowerOfFive = Larger(kWidestWritingPower, kWidestReadingPower);
    static constexpr int kMaxBits = Larger(kSignificandBits + PowerOfFiveBitsAtMost(kMaxPowerOfFive),
                                           PowerOfFiveBitsAtMost(kWidestReadingDivisorPower) + kQuotientBits);
    static constexpr int kLimbBits = 32;

    explicit BigInt(std::uint64_t v) : size_(2) {
        limbs_[0] = static_cast<std::uint32_t>(v);
        limbs_[1] = static_cast<std::uint32_t>(v >> kLimbBits);
        Trim();
    }

    [[nodiscard]] bool IsZero() const { return size_ == 0; }

    [[nodiscard]] int BitLength() const {
        return size_ == 0 ? 0 : (size_ - 1) * kLimbBits + tarvelin::BitLength(limbs_[size_ - 1]);
    }

    [[nodiscard]] bool Bit(int position) const {
        const int limb = position / kLimbBits;
        return limb < size_ && ((limbs_[limb] >> (position % kLimbBits)) & 1U) != 0;
    }

    // The bits from `low` upwards, 64 of them.
    [[nodiscard]] std::uint64_t Bits64(int low) const;

    [[nodiscard]] bool AnyBitBelow(int position) const;

    [[nodiscard]] std::uint64_t Low64() const {
        return (size_ > 1 ? std::uint64_t{limbs_[1]} << kLimbBits : 0) | (size_ > 0 ? limbs_[0] : 0);
    }

    void MultiplyByPowerOfFive(int exponent);
    void ShiftLeft(int bits);

    friend int Compare(const BigInt& a, const BigInt& b);

    // Long division with 32-bit digits (the classic algorithm with a normalised divisor and a
    // corrected two-digit quotient estimate). The numerator becomes the remainder; the
    // quotient is returned. The divisor is not zero.
    friend BigInt DivideKeepingRemainder(BigInt& numerator, const BigInt& divisor);

private:
    // The limbs hold kMaxBits and one limb of headroom: a left shift writes the limb above its
    // result before it trims it, and the division shifts its numerator left by less than a limb
    // to normalise the divisor.
    static constexpr int kHeadroomLimbs = 1;
    static constexpr int kLimbCapacity = (kMaxBits + kLimbBits - 1) / kLimbBits + kHeadroomLimbs;

    void MultiplySmall(std::uint32_t factor);
    void Grow(int newSize);

    void Trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0) {
            --size_;
        }
    }

    std::uint32_t limbs_[kLimbCapacity] = {};
    int size_ = 0;
};

}  // namespace tarvelin
