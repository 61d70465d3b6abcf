// Extended-precision numbers with integers only: reading a number out of a text, rounding down,
// storing into 16 bits, and writing a number as decimal or hexadecimal text.
//
// Exact conversions follow the usual shape: whole numbers that fit 64 bits take a fast path;
// everything else goes through a small fixed-capacity big integer, scales exactly by a power of
// ten, and rounds once.
#include "textops/textops.h"

namespace tarvelin {
namespace {

constexpr int kExponentBias = 16383;
constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr int kLastSignificandBit = 63;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << kLastSignificandBit;
// The weight, as a power of two, of the lowest significand bit of the subnormals (and of the
// smallest normals, which share it).
constexpr int kSubnormalLowBitExponent = 1 - kExponentBias - kLastSignificandBit;

// Decimal reading keeps this many significant digits exactly; later digits are dropped.
constexpr int kSignificantDigitsRead = 18;
constexpr int kExponentSaturation = 9999;
// From this decimal position on a reading saturates (or, negated, becomes zero).
constexpr int kDecimalPositionLimit = 4933;
constexpr int kSaturatedPowerOfTwo = 127;
constexpr int kMaxDecimalTextDigits = 18;

// ---------------------------------------------------------------------------------------------
// The extended value's fields.

bool IsNegative(Extended x) { return (x.signAndExponent & kSignBit) != 0; }

int ExponentField(Extended x) { return x.signAndExponent & kExponentMask; }

// The power of two that the significand's lowest bit weighs.
int LowBitExponent(Extended x) {
    const int field = ExponentField(x);
    return (field == 0 ? 1 : field) - kExponentBias - kLastSignificandBit;
}

Extended SignedZero(bool negative) { return Extended{negative ? kSignBit : std::uint16_t{0}, 0}; }

// magnitude * 2^lowBitExponent, exact; the magnitude fits 64 bits.
Extended Normalized(bool negative, std::uint64_t magnitude, int lowBitExponent) {
    if (magnitude == 0) {
        return SignedZero(negative);
    }
    const int shift = __builtin_clzll(magnitude);
    magnitude <<= shift;
    lowBitExponent -= shift;
    const int field = lowBitExponent + kLastSignificandBit + kExponentBias;
    return Extended{static_cast<std::uint16_t>((negative ? kSignBit : 0) | field), magnitude};
}

int BitLength(std::uint64_t v) { return v == 0 ? 0 : 64 - __builtin_clzll(v); }

// ---------------------------------------------------------------------------------------------
// The big integer.
//
// Powers of ten are kept as a power of five and a separate shift, so the widest operand any
// conversion meets is a 64-bit significand times 5^4969: writing the smallest subnormal
// (about 3.6e-4951) with 18 digits scales by 10^4968, and the decimal exponent estimate may be
// one off. log2(5) < 2.322, so 64 + 4969 * 2.322 bits, plus one limb of headroom for the
// division's normalising shift, bound every value.
constexpr int kLimbBits = 32;
constexpr int kMaxPowerOfFive = kDecimalPositionLimit + kSignificantDigitsRead + kMaxDecimalTextDigits;
constexpr int kMaxBits = 64 + (kMaxPowerOfFive * 2322 + 999) / 1000 + 2 * kLimbBits;
constexpr int kLimbCapacity = (kMaxBits + kLimbBits - 1) / kLimbBits;
constexpr std::uint32_t kFiveToThe13th = 1220703125;  // the largest power of five in a limb
constexpr int kPowerOfFivePerLimb = 13;

class BigInt {
public:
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
    [[nodiscard]] std::uint64_t Bits64(int low) const {
        std::uint64_t bits = 0;
        for (int i = 63; i >= 0; --i) {
            bits = (bits << 1) | (Bit(low + i) ? 1U : 0U);
        }
        return bits;
    }

    [[nodiscard]] bool AnyBitBelow(int position) const {
        for (int limb = 0; limb < size_ && limb * kLimbBits < position; ++limb) {
            const int width = position - limb * kLimbBits;
            const std::uint32_t mask = width >= kLimbBits ? ~std::uint32_t{0} : (std::uint32_t{1} << width) - 1;
            if ((limbs_[limb] & mask) != 0) {
                return true;
            }
        }
        return false;
    }

    [[nodiscard]] std::uint64_t Low64() const {
        return (size_ > 1 ? std::uint64_t{limbs_[1]} << kLimbBits : 0) | (size_ > 0 ? limbs_[0] : 0);
    }

    void MultiplySmall(std::uint32_t factor) {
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

    void MultiplyByPowerOfFive(int exponent) {
        for (; exponent >= kPowerOfFivePerLimb; exponent -= kPowerOfFivePerLimb) {
            MultiplySmall(kFiveToThe13th);
        }
        std::uint32_t rest = 1;
        for (; exponent > 0; --exponent) {
            rest *= 5;
        }
        MultiplySmall(rest);
    }

    void ShiftLeft(int bits) {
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

    void ShiftRight(int bits) {
        const int limbShift = bits / kLimbBits;
        const int bitShift = bits % kLimbBits;
        if (limbShift >= size_) {
            size_ = 0;
            return;
        }
        for (int i = 0; i + limbShift < size_; ++i) {
            std::uint64_t wide = limbs_[i + limbShift];
            if (i + limbShift + 1 < size_) {
                wide |= std::uint64_t{limbs_[i + limbShift + 1]} << kLimbBits;
            }
            limbs_[i] = static_cast<std::uint32_t>(wide >> bitShift);
        }
        size_ -= limbShift;
        Trim();
    }

    friend int Compare(const BigInt& a, const BigInt& b) {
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

    // Long division with 32-bit digits (the classic algorithm with a normalised divisor and a
    // corrected two-digit quotient estimate). The numerator becomes the remainder; the
    // quotient is returned. The divisor is not zero.
    friend BigInt DivideKeepingRemainder(BigInt& numerator, const BigInt& divisor) {
        BigInt quotient(0);
        if (Compare(numerator, divisor) < 0) {
            return quotient;
        }
        const int shift = kLimbBits - tarvelin::BitLength(divisor.limbs_[divisor.size_ - 1]);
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
            if (u.SubtractMultipleAt(j, v, estimate)) {
                --estimate;
                u.AddAt(j, v);
            }
            quotient.limbs_[j] = static_cast<std::uint32_t>(estimate);
        }
        u.Trim();
        u.ShiftRight(shift);
        quotient.Trim();
        return quotient;
    }

private:
    void Grow(int newSize) {
        if (newSize > kLimbCapacity) {
            FatalError(kOverflow);
        }
        for (int i = size_; i < newSize; ++i) {
            limbs_[i] = 0;
        }
        if (newSize > size_) {
            size_ = newSize;
        }
    }

    void Trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0) {
            --size_;
        }
    }

    // this -= factor * v * base^at over limbs at..at+n; true when the result went below zero
    // (it then holds the two's complement, which AddAt repairs).
    bool SubtractMultipleAt(int at, const BigInt& v, std::uint64_t factor) {
        std::int64_t borrow = 0;
        std::uint64_t carry = 0;
        for (int i = 0; i < v.size_; ++i) {
            const std::uint64_t product = factor * v.limbs_[i] + carry;
            carry = product >> kLimbBits;
            const std::int64_t difference =
                std::int64_t{limbs_[at + i]} - static_cast<std::int64_t>(product & 0xFFFFFFFFU) + borrow;
            limbs_[at + i] = static_cast<std::uint32_t>(difference);
            borrow = difference >> kLimbBits;
        }
        const std::int64_t difference =
            std::int64_t{limbs_[at + v.size_]} - static_cast<std::int64_t>(carry) + borrow;
        limbs_[at + v.size_] = static_cast<std::uint32_t>(difference);
        return difference < 0;
    }

    void AddAt(int at, const BigInt& v) {
        std::uint64_t carry = 0;
        for (int i = 0; i < v.size_; ++i) {
            const std::uint64_t sum = std::uint64_t{limbs_[at + i]} + v.limbs_[i] + carry;
            limbs_[at + i] = static_cast<std::uint32_t>(sum);
            carry = sum >> kLimbBits;
        }
        limbs_[at + v.size_] = static_cast<std::uint32_t>(limbs_[at + v.size_] + carry);
    }

    std::uint32_t limbs_[kLimbCapacity] = {};
    int size_ = 0;
};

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

// ---------------------------------------------------------------------------------------------
// Reading a number.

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
    // value / (5^n * 2^n): scale the numerator so that the quotient carries at least 66 bits,
    // then the remainder only tells whether the quotient is exact.
    const int n = -power;
    BigInt divisor(1);
    divisor.MultiplyByPowerOfFive(n);
    BigInt numerator(value);
    int shift = divisor.BitLength() - numerator.BitLength() + kLastSignificandBit + 3;
    if (shift < 0) {
        shift = 0;
    }
    numerator.ShiftLeft(shift);
    const BigInt quotient = DivideKeepingRemainder(numerator, divisor);
    return Rounded(negative, quotient, -shift - n, !numerator.IsZero());
}

Extended ReadDecimal(Reader& reader) {
    bool negative = false;
    if (reader.Peek() == '+' || reader.Peek() == '-') {
        negative = reader.Peek() == '-';
        reader.Skip();
    }
    std::uint64_t kept = 0;
    int keptDigits = 0;
    int significantDigits = 0;
    int decimalPosition = 0;
    bool anyDigit = false;
    bool point = false;
    for (;;) {
        const unsigned char c = reader.Peek();
        if (IsDigit(c)) {
            anyDigit = true;
            if (c == '0' && significantDigits == 0) {
                decimalPosition -= point ? 1 : 0;
            } else {
                ++significantDigits;
                decimalPosition += point ? 0 : 1;
                if (keptDigits < kSignificantDigitsRead) {
                    kept = kept * 10 + (c - '0');
                    ++keptDigits;
                }
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        reader.Skip();
    }
    if (!anyDigit) {
        return Extended{};
    }
    int exponent = 0;
    if (reader.Accept('E') || reader.Accept('D')) {
        bool exponentNegative = false;
        if (reader.Peek() == '+' || reader.Peek() == '-') {
            exponentNegative = reader.Peek() == '-';
            reader.Skip();
        }
        while (IsDigit(reader.Peek())) {
            exponent = exponent * 10 + (reader.Peek() - '0');
            if (exponent > kExponentSaturation) {
                exponent = kExponentSaturation;
            }
            reader.Skip();
        }
        exponent = exponentNegative ? -exponent : exponent;
    }
    if (kept == 0) {
        return SignedZero(negative);
    }
    const int position = decimalPosition + exponent;
    if (position >= kDecimalPositionLimit) {
        return Normalized(negative, kIntegerBit, kSaturatedPowerOfTwo - kLastSignificandBit);
    }
    if (position <= -kDecimalPositionLimit) {
        return SignedZero(negative);
    }
    return ScaledByPowerOfTen(negative, kept, position - keptDigits);
}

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

// ---------------------------------------------------------------------------------------------
// Writing a number.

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

// The decimal digits of v, most significant first; returns how many.
int DigitsOf(std::uint64_t v, unsigned char* digits) {
    unsigned char reversed[20];
    int count = 0;
    for (; v > 0xFFFFFFFFU; v /= 10) {
        reversed[count++] = static_cast<unsigned char>('0' + v % 10);
    }
    // The rest in 32 bits, which is all most numbers need and much cheaper to divide.
    auto narrow = static_cast<std::uint32_t>(v);
    do {
        reversed[count++] = static_cast<unsigned char>('0' + narrow % 10);
        narrow /= 10;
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

Extended ToExtended(std::int64_t n) {
    const bool negative = n < 0;
    const std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(n) + 1 : static_cast<std::uint64_t>(n);
    return Normalized(negative, magnitude, 0);
}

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

Extended Floor(Extended x) {
    const int lowBit = LowBitExponent(x);
    if (x.significand == 0 || lowBit >= 0) {
        return x;
    }
    const bool negative = IsNegative(x);
    const int fractionBits = -lowBit;
    if (fractionBits > kLastSignificandBit) {
        return negative ? ToExtended(-1) : SignedZero(false);
    }
    std::uint64_t whole = x.significand >> fractionBits;
    const bool fraction = (x.significand & ((std::uint64_t{1} << fractionBits) - 1)) != 0;
    if (!fraction) {
        return x;
    }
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
        if (lowBit >= 16 || (x.significand >> (16 - lowBit)) != 0) {
            FatalError(kOverflow);
        }
        magnitude = x.significand << lowBit;
    } else if (-lowBit <= kLastSignificandBit + 1) {
        const int fractionBits = -lowBit;
        magnitude = fractionBits > kLastSignificandBit ? 0 : x.significand >> fractionBits;
        const bool half = ((x.significand >> (fractionBits - 1)) & 1U) != 0;
        const bool beyondHalf = (x.significand & ((std::uint64_t{1} << (fractionBits - 1)) - 1)) != 0;
        if (half && (beyondHalf || (magnitude & 1U) != 0)) {
            ++magnitude;
        }
    }
    const bool negative = IsNegative(x);
    if (magnitude > kMaxMagnitude || (!negative && magnitude == kMaxMagnitude)) {
        FatalError(kOverflow);
    }
    return static_cast<std::int16_t>(negative ? -static_cast<std::int32_t>(magnitude) : static_cast<std::int32_t>(magnitude));
}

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
    unsigned char digitText[20];
    int count = DigitsOf(decimal.digits, digitText);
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
        unsigned char exponentText[20];
        text.Put(exponentText, DigitsOf(static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent), exponentText));
    }
    return text.Build();
}

Text HexText(std::int32_t n) {
    constexpr std::int32_t kSmallestShortNegative = -32768;
    std::uint32_t value = static_cast<std::uint32_t>(n);
    if (n < 0 && n >= kSmallestShortNegative) {
        value &= 0xFFFFU;
    }
    unsigned char reversed[8];
    int count = 0;
    do {
        reversed[count++] = static_cast<unsigned char>("0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0);
    unsigned char bytes[8];
    for (int i = 0; i < count; ++i) {
        bytes[i] = reversed[count - 1 - i];
    }
    return Text(bytes, count);
}

}  // namespace tarvelin
