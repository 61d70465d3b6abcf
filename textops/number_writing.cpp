// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Writing a number as text: the decimal text with a given count of significant digits, and the
// hexadecimal text of a 32-bit integer.
//
// The decimal digits have the usual exact shape: whole numbers below 10^digits, which are all the
// run writes, take a fast path; everything else is scaled exactly by a power of ten through the
// big integer and rounded once.
#include "textops/big_integer.h"
#include "textops/extended_fields.h"
#include "textops/textops.h"

namespace tarvelin {
namespace {

constexpr std::uint64_t kPowersOfTen[] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
};

std::uint64_t PowerOfTen(int n) { return kPowersOfTen[n]; }

int DecimalDigitCount(std::uint64_t v) {
    int count = 1;
    while (count <= kMaxDecimalTextDigits && v >= kPowersOfTen[count]) {
        ++count;
    }
    return count;
}

// floor(log10(2) * e), off by at most one for the exponents met here; the caller corrects.
int EstimatedLog10OfPowerOfTwo(int e) { return static_cast<int>((std::int64_t{e} * 78913) >> 18); }

// The magnitude as `digits` significant decimal digits, rounded half up on the exact value,
// with the count of digits before the decimal point.
struct DecimalDigits {
    std::uint64_t digits;
    int pointPosition;
};

DecimalDigits RoundedDigits(Extended x, int count) {
    const int lowBit = LowBitExponent(x);
    int pointPosition = EstimatedLog10OfPowerOfTwo(BitLength(x.significand) - 1 + lowBit) + 1;
    const std::uint64_t lowest = PowerOfTen(count - 1);
    const std::uint64_t limit = PowerOfTen(count);
    for (;;) {
        // |x| * 10^scale = significand * 5^scale * 2^(lowBit + scale); either side of the
        // fraction takes the factors with a negative exponent.
        const int scale = count - pointPosition;
        const int twos = lowBit + scale;
        BigInt numerator(x.significand);
        BigInt denominator(1);
        if (scale >= 0) {
            numerator.MultiplyByPowerOfFive(scale);
        } else {
            denominator.MultiplyByPowerOfFive(-scale);
        }
        if (twos >= 0) {
            numerator.ShiftLeft(twos);
        } else {
            denominator.ShiftLeft(-twos);
        }
        const BigInt quotient = DivideKeepingRemainder(numerator, denominator);
        const std::uint64_t digits = quotient.Low64();
        if (quotient.BitLength() > 64 || digits >= limit) {
            ++pointPosition;
            continue;
        }
        if (digits < lowest) {
            --pointPosition;
            continue;
        }
        numerator.ShiftLeft(1);
        if (Compare(numerator, denominator) < 0) {
            return DecimalDigits{digits, pointPosition};
        }
        if (digits + 1 == limit) {
            return DecimalDigits{lowest, pointPosition + 1};
        }
        return DecimalDigits{digits + 1, pointPosition};
    }
}

// Whole numbers below 10^count are written as they are; that is every number the run writes.
bool IsSmallWholeNumber(Extended x, int count, std::uint64_t& magnitude) {
    const int lowBit = LowBitExponent(x);
    if (lowBit > 0 || lowBit < -kLastSignificandBit) {
        return false;
    }
    const int fractionBits = -lowBit;
    if (fractionBits > 0 && (x.significand & ((std::uint64_t{1} << fractionBits) - 1)) != 0) {
        return false;
    }
    magnitude = x.significand >> fractionBits;
    return magnitude < PowerOfTen(count);
}

// Room for the digits of any 64-bit value: 2^64 - 1 has 20 decimal digits.
constexpr int kMaxDigits = 20;
constexpr unsigned char kDigitCharacters[] = "0123456789ABCDEF";

// The digits of v in base kBase, most significant first, without leading zeros ("0" for zero);
// returns how many. The base is a constant, so that dividing by it stays cheap.

template <unsigned kBase>
int DigitsOf(std::uint64_t v, unsigned char* digits) {
    unsigned char reversed[kMaxDigits];
    int count = 0;
    for (; v > 0xFFFFFFFFU; v /= kBase) {
        reversed[count++] = kDigitCharacters[v % kBase];
    }
    // The rest in 32 bits, which is all most numbers need and much cheaper to divide.
    auto narrow = static_cast<std::uint32_t>(v);
    do {
        reversed[count++] = kDigitCharacters[narrow % kBase];
        narrow /= kBase;
    } while (narrow != 0);
    for (int i = 0; i < count; ++i) {
        digits[i] = reversed[count - 1 - i];
    }
    return count;
}

class TextBuilder {
public:
    void Put(unsigned char c) { bytes_[length_++] = c; }
    void Put(const unsigned char* characters, int count) {
        for (int i = 0; i < count; ++i) {
            Put(characters[i]);
        }
    }
    void PutZeros(int count) {
        for (; count > 0; --count) {
            Put('0');
        }
    }
    [[nodiscard]] Text Build() const { return Text(bytes_, length_); }

private:
    // Room for the longest number text: sign, 18 digits, point, "E", sign, four exponent digits.
    unsigned char bytes_[40] = {};
    int length_ = 0;
};

}  // namespace

Text DecimalText(Extended x, int digits) {
    if (digits < 1 || digits > kMaxDecimalTextDigits) {
        FatalError(kIllegalFunctionCall);
    }
    if (ExponentField(x) == kExponentMask) {
        FatalError(kOverflow);
    }
    TextBuilder text;
    text.Put(IsNegative(x) && x.significand != 0 ? '-' : ' ');
    if (x.significand == 0) {
        text.Put('0');
        return text.Build();
    }
    std::uint64_t magnitude = 0;
    DecimalDigits decimal{};
    if (IsSmallWholeNumber(x, digits, magnitude)) {
        decimal = DecimalDigits{magnitude, DecimalDigitCount(magnitude)};
    } else {
        decimal = RoundedDigits(x, digits);
    }
    unsigned char digitText[kMaxDigits];
    int count = DigitsOf<10>(decimal.digits, digitText);
    while (count > 1 && digitText[count - 1] == '0') {
        --count;
    }
    const int point = decimal.pointPosition;
    const int zerosAfter = point - count;
    if (zerosAfter >= 0 && point <= digits) {
        text.Put(digitText, count);
        text.PutZeros(zerosAfter);
    } else if (zerosAfter < 0 && -zerosAfter <= digits) {
        if (point > 0) {
            text.Put(digitText, point);
            text.Put('.');
            text.Put(digitText + point, count - point);
        } else {
            text.Put('.');
            text.PutZeros(-point);
            text.Put(digitText, count);
        }
    } else {
        text.Put(digitText[0]);
        if (count > 1) {
            text.Put('.');
            text.Put(digitText + 1, count - 1);
        }
        const int exponent = point - 1;
        text.Put('E');
        text.Put(exponent < 0 ? '-' : '+');
        unsigned char exponentText[kMaxDigits];
        text.Put(exponentText, DigitsOf<10>(static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent), exponentText));
    }
    return text.Build();
}

Text HexText(std::int32_t n) {
    unsigned char digits[kMaxDigits];
    return Text(digits, DigitsOf<16>(HexSpelledBits(n), digits));
}

}  // namespace tarvelin
