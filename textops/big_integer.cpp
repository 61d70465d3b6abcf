// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The big integer's operations, compiled once for the reading and the writing alike: the 16-bit
// program has room for one copy of them, and the long division's helpers stay private to it.
#include "textops/big_integer.h"

#include <cstdint>

#include "textops/extended_fields.h"
#include "textops/textops.h"

namespace tarvelin {
namespace {

constexpr int kLimbBits = BigInt::kLimbBits;
constexpr std::uint32_t kFiveToThe13th = 1220703125;  // the largest power of five in a limb
constexpr int kPowerOfFivePerLimb = 13;

// u -= factor * v over the n limbs of v and the one above them; true when the result went below
// zero (u then holds its two's complement, which AddBack repairs).
bool SubtractMultiple(std::uint32_t* u, const std::uint32_t* v, int n, std::uint64_t factor) {
    std::int64_t borrow = 0;
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t product = factor * v[i] + carry;
        carry = product >> kLimbBits;
        const std::int64_t difference = std::int64_t{u[i]} - static_cast<std::int64_t>(product & 0xFFFFFFFFU) + borrow;
        u[i] = static_cast<std::uint32_t>(difference);
        borrow = difference >> kLimbBits;
    }
    const std::int64_t difference = std::int64_t{u[n]} - static_cast<std::int64_t>(carry) + borrow;
    u[n] = static_cast<std::uint32_t>(difference);
    return difference < 0;
}

// u += v over the n limbs of v and the one above them, dropping the carry out of the top.
void AddBack(std::uint32_t* u, const std::uint32_t* v, int n) {
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t sum = std::uint64_t{u[i]} + v[i] + carry;
        u[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> kLimbBits;
    }
    u[n] = static_cast<std::uint32_t>(u[n] + carry);
}

// v >> bits over its n limbs, the shift below a limb.
void ShiftRightWithinLimb(std::uint32_t* v, int n, int bits) {
    for (int i = 0; i < n; ++i) {
        std::uint64_t wide = v[i];
        if (i + 1 < n) {
            wide |= std::uint64_t{v[i + 1]} << kLimbBits;
        }
        v[i] = static_cast<std::uint32_t>(wide >> bits);
    }
}

}  // namespace

std::uint64_t BigInt::Bits64(int low) const {
    std::uint64_t bits = 0;
    for (int i = 63; i >= 0; --i) {
        bits = (bits << 1) | (Bit(low + i) ? 1U : 0U);
    }
    return bits;
}

bool BigInt::AnyBitBelow(int position) const {
    for (int limb = 0; limb < size_ && limb * kLimbBits < position; ++limb) {
        const int width = position - limb * kLimbBits;
        const std::uint32_t mask = width >= kLimbBits ? ~std::uint32_t{0} : (std::uint32_t{1} << width) - 1;
        if ((limbs_[limb] & mask) != 0) {
            return true;
        }
    }
    return false;
}

void BigInt::MultiplyByPowerOfFive(int exponent) {
    for (; exponent >= kPowerOfFivePerLimb; exponent -= kPowerOfFivePerLimb) {
        MultiplySmall(kFiveToThe13th);
    }
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) {
        rest *= 5;
    }
    MultiplySmall(rest);
}

void BigInt::MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
        const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
        limbs_[i] = static_cast<std::uint32_t>(product);
        carry = product >> kLimbBits;
    }
    if (carry != 0) {
        Grow(size_ + 1);
        limbs_[size_ - 1] = static_cast<std::uint32_t>(carry);
    }
}

void BigInt::ShiftLeft(int bits) {
    if (size_ == 0 || bits == 0) {
        return;
    }
    const int limbShift = bits / kLimbBits;
    const int bitShift = bits % kLimbBits;
    const int oldSize = size_;
    Grow(size_ + limbShift + 1);
    for (int i = oldSize - 1; i >= 0; --i) {
        const std::uint64_t wide = std::uint64_t{limbs_[i]} << bitShift;
        limbs_[i + limbShift + 1] |= static_cast<std::uint32_t>(wide >> kLimbBits);
        limbs_[i + limbShift] = static_cast<std::uint32_t>(wide);
    }
    for (int i = 0; i < limbShift; ++i) {
        limbs_[i] = 0;
    }
    Trim();
}

// Running out of limbs is a fault of this program, never of the number it was given: the bound
// in the header rules it out, and the guard only keeps such a fault from writing past the array.
void BigInt::Grow(int newSize) {
    if (newSize > kLimbCapacity) {
        FatalError(kIllegalFunctionCall);
    }
    for (int i = size_; i < newSize; ++i) {
        limbs_[i] = 0;
    }
    if (newSize > size_) {
        size_ = newSize;
    }
}

int Compare(const BigInt& a, const BigInt& b) {
    if (a.size_ != b.size_) {
        return a.size_ < b.size_ ? -1 : 1;
    }
    for (int i = a.size_ - 1; i >= 0; --i) {
        if (a.limbs_[i] != b.limbs_[i]) {
            return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
    }
    return 0;
}

BigInt DivideKeepingRemainder(BigInt& numerator, const BigInt& divisor) {
    BigInt quotient(0);
    if (Compare(numerator, divisor) < 0) {
        return quotient;
    }
    const int shift = kLimbBits - BitLength(divisor.limbs_[divisor.size_ - 1]);
    BigInt v = divisor;
    v.ShiftLeft(shift);
    BigInt& u = numerator;
    const int oldSize = u.size_;
    u.ShiftLeft(shift);
    u.Grow(oldSize + 1);
    const int n = v.size_;
    const int m = u.size_ - n - 1;
    quotient.Grow(m + 1);
    const std::uint64_t top = v.limbs_[n - 1];
    const std::uint64_t next = n >= 2 ? v.limbs_[n - 2] : 0;
    for (int j = m; j >= 0; --j) {
        const std::uint64_t head = (std::uint64_t{u.limbs_[j + n]} << kLimbBits) | u.limbs_[j + n - 1];
        std::uint64_t estimate = head / top;
        std::uint64_t remainder = head % top;
        const std::uint64_t below = n >= 2 ? u.limbs_[j + n - 2] : 0;
        while (estimate > 0xFFFFFFFFU || estimate * next > ((remainder << kLimbBits) | below)) {
            --estimate;
            remainder += top;
            if (remainder > 0xFFFFFFFFU) {
                break;
            }
        }
        if (SubtractMultiple(u.limbs_ + j, v.limbs_, n, estimate)) {
            --estimate;
            AddBack(u.limbs_ + j, v.limbs_, n);
        }
        quotient.limbs_[j] = static_cast<std::uint32_t>(estimate);
    }
    ShiftRightWithinLimb(u.limbs_, u.size_, shift);
    u.Trim();
    quotient.Trim();
    return quotient;
}

}  // namespace tarvelin
