// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The text and number primitives the route generator is written in, and the one fatal stop.
//
// Everything behind this header is freestanding: no exceptions, no RTTI, no floating point and no
// hosted library, because the same sources are also built for real-mode DOS. Numbers are
// extended-precision values computed with integers only, so every platform gets the same bits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvelin {

static_assert(sizeof(int) >= 4, "positions and counts are held in int and need 32 bits");

// The blank, the one character that trimming and the parameters' separation look at.
inline constexpr unsigned char kBlank = 0x20;

// A value of 8-bit characters (code page 437) with its own length; every byte value may occur.
// Positions handed to the operations below count from 1. Short texts live inside the object, so
// the thousands of small texts a run builds never touch the heap.
class Text {
public:
    static constexpr int kMaxLength = 32750;

    Text() noexcept = default;
    // Literals are the program's own fixed texts; the terminating NUL is not part of them.
    template <std::size_t N>
    // cppcheck-suppress noExplicitConstructor ; literals read as texts wherever a text is wanted
    Text(const char (&literal)[N])  // NOLINT(google-explicit-constructor)
        : Text(reinterpret_cast<const unsigned char*>(literal), static_cast<int>(N - 1)) {}
    Text(const unsigned char* bytes, int length);
    // A text of `length` characters for the caller to fill in; they start undefined.
    explicit Text(int length);

    Text(const Text& other);
    Text(Text&& other) noexcept;
    Text& operator=(const Text& other);
    Text& operator=(Text&& other) noexcept;
    ~Text();

    [[nodiscard]] int Size() const noexcept { return length_; }
    [[nodiscard]] const unsigned char* Bytes() const noexcept { return heap_ != nullptr ? heap_ : inline_; }
    [[nodiscard]] unsigned char* MutableBytes() noexcept { return heap_ != nullptr ? heap_ : inline_; }
    // The character at a position counted from 1; the caller keeps it within 1..Size().
    [[nodiscard]] unsigned char At(int position) const noexcept { return Bytes()[position - 1]; }

    friend bool operator==(const Text& a, const Text& b) noexcept;

private:
    // Holds every line the run writes with the default interface ("; Creating 1000 routes for
    // interface LAN" is 40 characters) and the fatal report.
    static constexpr int kInlineCapacity = 48;

    void Adopt(Text& other) noexcept;
    void Release() noexcept;

    unsigned char* heap_ = nullptr;
    int length_ = 0;
    // Only the first length_ characters are ever read, so the buffer is left uninitialised: the
    // run builds tens of thousands of texts.
    unsigned char inline_[kInlineCapacity];
};

// Text operations. Failures end the run through FatalError: a negative count or a start below 1
// is error 5, a result longer than Text::kMaxLength is error 15, memory that cannot be had is 7.
Text Concatenate(const Text& a, const Text& b);
// The texts joined left to right, one step at a time, each step checked against the limit.
template <typename... Rest>
Text Concatenate(const Text& a, const Text& b, const Rest&... rest) {
    return Concatenate(Concatenate(a, b), rest...);
}
int Length(const Text& s);
Text UpperCase(const Text& s);
Text LeftTrim(const Text& s);
Text RightTrim(const Text& s);
Text LeftPart(const Text& s, int n);
Text RightPart(const Text& s, int n);
Text MiddlePart(const Text& s, int start);
Text MiddlePart(const Text& s, int start, int n);
int Find(int start, const Text& s, const Text& pattern);
int FindAny(int start, const Text& s, const Text& set);
Text ReplaceAll(const Text& s, const Text& pattern, const Text& replacement);

// An 80-bit extended-precision value in the hardware layout: sign in bit 15 of signAndExponent,
// the exponent biased by 16383 in bits 0-14, and a 64-bit significand with an explicit integer
// bit. Its value is significand * 2^(max(exponent, 1) - 16383 - 63), so exponent 0 holds the
// subnormals. Exponent 7FFFh (infinity and NaN) is never produced here.
struct Extended {
    std::uint16_t signAndExponent = 0;
    std::uint64_t significand = 0;

    friend bool operator==(const Extended& a, const Extended& b) noexcept {
        return a.signAndExponent == b.signAndExponent && a.significand == b.significand;
    }
};

// Number operations.
Extended ToExtended(std::int64_t n);
Extended NumericValue(const Text& s);  // never fails; a text that does not begin with a number is 0
Extended Floor(Extended x);
std::int16_t StoreInt16(Extended x);   // rounds to nearest like the hardware store; error 6 outside
Text DecimalText(Extended x, int digits);  // digits: 1 to 18 significant digits; error 6 for inf/NaN
Text HexText(std::int32_t n);

// The bits that HexText spells: a number from -32768 to -1 as its 16-bit two's complement, in
// four digits, every other number as its 32-bit one.
constexpr std::uint32_t HexSpelledBits(std::int32_t n) {
    constexpr std::int32_t kSmallestShortNegative = -32768;
    constexpr std::uint32_t kShortBits = 0xFFFFU;
    const auto bits = static_cast<std::uint32_t>(n);
    return n < 0 && n >= kSmallestShortNegative ? bits & kShortBits : bits;
}

// The place of the statement now being carried out. The fatal report names it, so that the user
// (and the tests) can tell apart which statement failed. The run sets it before each statement
// that can fail; the number is the same on every platform and in every build.
void SetPlace(int place);

// Reports "Error <n> at pgm-ctr: <place>" on the console display, never on standard output, and
// ends the process with the fatal status.
[[noreturn]] void FatalError(int errorNumber);

// Error numbers of the fatal stop.
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kTextTooLong = 15;

}  // namespace tarvelin
