// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Reading a number out of a text: a decimal number, rounded once to the nearest extended value,
// or a based integer after "&".
//
// The decimal reading scans the spelling first (its sign, the digits it keeps, where the point
// falls, its exponent), then converts it in the usual exact shape: whole numbers that fit 64 bits
// take a fast path; everything else goes through the big integer, scales exactly by the power of
// ten, and rounds once.
#include "textops/big_integer.h"
#include "textops/extended_fields.h"
#include "textops/textops.h"

namespace tarvelin {
namespace {

// The limits of a decimal reading (the digits kept, the position where it saturates, the bits of
// a quotient) are beside the big integer's capacity, which is derived from them (big_integer.h).
constexpr int kExponentSaturation = 9999;
constexpr int kSaturatedPowerOfTwo = 127;

// (x + a fraction of its lowest unit when `inexact`) * 2^exponent, rounded to nearest with ties
// to even. The caller supplies at least two bits beyond the 64 kept whenever `inexact` is set.
Extended Rounded(bool negative, const BigInt& x, int exponent, bool inexact) {
    if (x.IsZero()) {
        return SignedZero(negative);
    }
    const int leadingExponent = x.BitLength() - 1 + exponent;
    int lowBitExponent = leadingExponent - kLastSignificandBit;
    if (lowBitExponent < kSubnormalLowBitExponent) {
        lowBitExponent = kSubnormalLowBitExponent;
    }
    const int dropped = lowBitExponent - exponent;
    std::uint64_t significand = 0;
    if (dropped <= 0) {
        // Fewer than 64 bits (or just 64): the value is exact and only moves up.
        BigInt widened = x;
        widened.ShiftLeft(-dropped);
        significand = widened.Low64();
    } else {
        significand = x.Bits64(dropped);
        const bool half = x.Bit(dropped - 1);
        const bool beyondHalf = inexact || x.AnyBitBelow(dropped - 1);
        if (half && (beyondHalf || (significand & 1U) != 0)) {
            ++significand;
            // cppcheck-suppress knownConditionTrueFalse ; all ones wrap around to zero
            if (significand == 0) {
                significand = kIntegerBit;
                ++lowBitExponent;
            }
        }
    }
    if ((significand & kIntegerBit) == 0) {
        // Still below the normal range after rounding: a subnormal (or zero).
        return Extended{static_cast<std::uint16_t>(negative ? kSignBit : 0), significand};
    }
    const int field = lowBitExponent + kLastSignificandBit + kExponentBias;
    if (field >= kExponentMask) {
        FatalError(kOverflow);
    }
    return Extended{static_cast<std::uint16_t>((negative ? kSignBit : 0) | field), significand};
}

constexpr unsigned char kTab = 0x09;
constexpr unsigned char kLineFeed = 0x0A;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

unsigned char UpperAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// Reads the text from an index on, one character at a time; past the end it reads NUL, which
// continues no number.
class Reader {
public:
    explicit Reader(const Text& s) : s_(s) {}
    [[nodiscard]] unsigned char Peek() const { return index_ < s_.Size() ? s_.Bytes()[index_] : 0; }
    void Skip() { ++index_; }
    bool Accept(unsigned char c) {
        if (index_ < s_.Size() && UpperAscii(Peek()) == c) {
            ++index_;
            return true;
        }
        return false;
    }

private:
    const Text& s_;
    int index_ = 0;
};

// value * 10^power, correctly rounded.
Extended ScaledByPowerOfTen(bool negative, std::uint64_t value, int power) {
    if (power >= 0) {
        std::uint64_t exact = value;
        int remaining = power;
        while (remaining > 0 && exact <= ~std::uint64_t{0} / 10) {
            exact *= 10;
            --remaining;
        }
        if (remaining == 0) {
            return Normalized(negative, exact, 0);
        }
        BigInt product(value);
        product.MultiplyByPowerOfFive(power);
        return Rounded(negative, product, power, false);
    }
    // value / (5^n * 2^n): scale the numerator so that the quotient carries kQuotientBits, then
    // the remainder only tells whether the quotient is exact.
    const int n = -power;
    BigInt divisor(1);
    divisor.MultiplyByPowerOfFive(n);
    BigInt numerator(value);
    int shift = divisor.BitLength() - numerator.BitLength() + kQuotientBits;
    if (shift < 0) {
        shift = 0;
    }
    numerator.ShiftLeft(shift);
    const BigInt quotient = DivideKeepingRemainder(numerator, divisor);
    return Rounded(negative, quotient, -shift - n, !numerator.IsZero());
}

// A sign, if there is one; returns whether it is a minus.
bool ReadSign(Reader& reader) {
    const bool negative = reader.Peek() == '-';
    if (negative || reader.Peek() == '+') {
        reader.Skip();
    }
    return negative;
}

// A decimal number as the text spells it, before any of it is converted.
struct DecimalSpelling {
    bool negative = false;
    bool anyDigit = false;
    // The first kSignificantDigitsRead significant digits, as a whole number, and how many they
    // are; the digits after them only move the point.
    std::uint64_t kept = 0;
    int keptDigits = 0;
    // Where the point falls, counted in digits from the first significant one: the digits before
    // it, or minus the zeros between it and the first significant digit.
    int decimalPosition = 0;
    int exponent = 0;
};

// The digits and at most one point, up to the first character that is neither.
void ScanDigits(Reader& reader, DecimalSpelling& spelling) {
    int significantDigits = 0;
    bool point = false;
    for (;;) {
        const unsigned char c = reader.Peek();
        if (IsDigit(c)) {
            spelling.anyDigit = true;
            if (c == '0' && significantDigits == 0) {
                spelling.decimalPosition -= point ? 1 : 0;
            } else {
                ++significantDigits;
                spelling.decimalPosition += point ? 0 : 1;
                if (spelling.keptDigits < kSignificantDigitsRead) {
                    spelling.kept = spelling.kept * 10 + (c - '0');
                    ++spelling.keptDigits;
                }
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        reader.Skip();
    }
}

// An exponent after "E" or "D", saturated at kExponentSaturation either way; 0 without one.
int ScanExponent(Reader& reader) {
    if (!reader.Accept('E') && !reader.Accept('D')) {
        return 0;
    }
    const bool negative = ReadSign(reader);
    int exponent = 0;
    while (IsDigit(reader.Peek())) {
        exponent = exponent * 10 + (reader.Peek() - '0');
        if (exponent > kExponentSaturation) {
            exponent = kExponentSaturation;
        }
        reader.Skip();
    }
    return negative ? -exponent : exponent;
}

// A sign, the digits with their point, and an exponent, which only digits can have.
DecimalSpelling ScanDecimal(Reader& reader) {
    DecimalSpelling spelling;
    spelling.negative = ReadSign(reader);
    ScanDigits(reader, spelling);
    if (spelling.anyDigit) {
        spelling.exponent = ScanExponent(reader);
    }
    return spelling;
}

// The spelling's value, rounded once to the nearest extended value. No digit reads as 0, and
// only zeros as a zero of the sign; a point from kDecimalPositionLimit on saturates, and one as
// far below reads as a zero of the sign.
Extended DecimalValue(const DecimalSpelling& spelling) {
    if (!spelling.anyDigit) {
        return Extended{};
    }
    if (spelling.kept == 0) {
        return SignedZero(spelling.negative);
    }
    const int position = spelling.decimalPosition + spelling.exponent;
    if (position >= kDecimalPositionLimit) {
        return Normalized(spelling.negative, kIntegerBit, kSaturatedPowerOfTwo - kLastSignificandBit);
    }
    if (position <= -kDecimalPositionLimit) {
        return SignedZero(spelling.negative);
    }
    return ScaledByPowerOfTen(spelling.negative, spelling.kept, position - spelling.keptDigits);
}

Extended ReadDecimal(Reader& reader) { return DecimalValue(ScanDecimal(reader)); }

int DigitValue(unsigned char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    const unsigned char upper = UpperAscii(c);
    return upper >= 'A' && upper <= 'Z' ? upper - 'A' + 10 : -1;
}

enum class Suffix { kNone, kPercent, kSingleAmpersand, kDoubleAmpersand, kQuestion };

Suffix ReadSuffix(Reader& reader) {
    if (reader.Accept('%')) {
        return Suffix::kPercent;
    }
    if (reader.Accept('&')) {
        return reader.Accept('&') ? Suffix::kDoubleAmpersand : Suffix::kSingleAmpersand;
    }
    if (reader.Accept('?')) {
        reader.Accept('?');
        reader.Accept('?');
        return Suffix::kQuestion;
    }
    return Suffix::kNone;
}

// After the "&": a base letter, digits of that base, an optional type suffix.
Extended ReadBased(Reader& reader) {
    int bitsPerDigit = 3;
    if (reader.Accept('H')) {
        bitsPerDigit = 4;
    } else if (reader.Accept('B')) {
        bitsPerDigit = 1;
    } else if (!reader.Accept('O')) {
        reader.Accept('Q');
    }
    const int base = 1 << bitsPerDigit;
    std::uint64_t value = 0;
    int digits = 0;
    bool firstDigitZero = false;
    bool tooWide = false;
    for (int d = DigitValue(reader.Peek()); d >= 0 && d < base; d = DigitValue(reader.Peek())) {
        firstDigitZero = digits == 0 ? d == 0 : firstDigitZero;
        tooWide = tooWide || (value >> (64 - bitsPerDigit)) != 0;
        value = (value << bitsPerDigit) | static_cast<std::uint64_t>(d);
        ++digits;
        reader.Skip();
    }
    if (digits == 0 || tooWide) {
        return Extended{};
    }
    const Suffix suffix = ReadSuffix(reader);
    constexpr std::uint64_t k16Bits = std::uint64_t{1} << 16;
    constexpr std::uint64_t k32Bits = std::uint64_t{1} << 32;
    std::int64_t signedValue = static_cast<std::int64_t>(value);
    if (firstDigitZero) {
        // taken unchanged
    } else if (suffix == Suffix::kQuestion) {
        signedValue = (value & kIntegerBit) != 0 ? 0 : signedValue;
    } else if (value < k16Bits) {
        if ((value & 0x8000U) != 0 && suffix != Suffix::kSingleAmpersand) {
            signedValue -= static_cast<std::int64_t>(k16Bits);
        }
    } else if (value < k32Bits) {
        if ((value & 0x80000000U) != 0 && suffix != Suffix::kDoubleAmpersand) {
            signedValue -= static_cast<std::int64_t>(k32Bits);
        }
    }
    return ToExtended(signedValue);
}

}  // namespace

Extended NumericValue(const Text& s) {
    Reader reader(s);
    while (reader.Peek() == kBlank || reader.Peek() == kTab || reader.Peek() == kLineFeed) {
        reader.Skip();
    }
    if (reader.Accept('&')) {
        return ReadBased(reader);
    }
    return ReadDecimal(reader);
}

}  // namespace tarvelin
