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

class BigInt {
public:
    // The capacity, derived here once. A power of ten is applied as a power of five and a shift,
    // so the widest value is a 64-bit significand times the largest power of five applied:
    // - Writing scales |x| by 10^(digits - p), p being the count of digits before the point. The
    //   smallest subnormal, 2^-16445 = 3.6E-4951, has p = -4950, and the search for p tries at
    //   most one below the true one, so with 18 digits the power is at most 18 + 4950 + 1 = 4969
    //   and the value below 2^64 * 5^4969 < 2^(64 + 11538). The other side of the fraction, a
    //   power of two, stays within this too: the quotient of the two is only the digits.
    // - Reading divides by at most 10^(18 + 4932), with a quotient of 66 bits scaled over
    //   5^4950: 11,560 bits. It multiplies by 5^4931 at most.
    // Each conversion holds its own worst case to these with a static_assert. The limbs hold
    // kMaxBits and one limb of headroom: a left shift writes the limb above its result before it
    // trims it, and the division shifts its numerator left by less than a limb to normalise the
    // divisor.
    static constexpr int kMaxPowerOfFive = 4969;
    static constexpr int kMaxBits = kSignificandBits + PowerOfFiveBitsAtMost(kMaxPowerOfFive);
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
