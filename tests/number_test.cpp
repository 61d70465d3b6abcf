// The number operations against hard expectations: the reading of numbers, Floor, StoreInt16,
// the decimal and hexadecimal texts. Values are written as their 80-bit fields in hex.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"

namespace tarvelin {
namespace {

using testing::FromLongDouble;
using testing::Hex;
using testing::S;
using testing::T;
using ::testing::ExitedWithCode;

constexpr std::uint16_t kNegative = 0x8000;
const Extended kTwoTo127{0x407E, 0x8000000000000000ULL};

struct ReadCase {
    std::string text;
    Extended value;
};

TEST(NumericValue, ReadsDecimalNumbers) {
    const std::vector<ReadCase> cases = {
        {"1", {0x3FFF, 0x8000000000000000ULL}},
        {"1000", {0x4008, 0xFA00000000000000ULL}},
        {"1E3", {0x4008, 0xFA00000000000000ULL}},
        {"1d3", {0x4008, 0xFA00000000000000ULL}},
        {"1e+3", {0x4008, 0xFA00000000000000ULL}},
        {"1E", {0x3FFF, 0x8000000000000000ULL}},
        {"1E+", {0x3FFF, 0x8000000000000000ULL}},
        {"1E+-3", {0x3FFF, 0x8000000000000000ULL}},
        {"12ABC", {0x4002, 0xC000000000000000ULL}},
        {".5", {0x3FFE, 0x8000000000000000ULL}},
        {"+.5", {0x3FFE, 0x8000000000000000ULL}},
        {"1.5.3", {0x3FFF, 0xC000000000000000ULL}},
        {"1,000", {0x3FFF, 0x8000000000000000ULL}},
        {"1 000", {0x3FFF, 0x8000000000000000ULL}},
        {" \t\n12", {0x4002, 0xC000000000000000ULL}},
        {"-1.5", {0xBFFF, 0xC000000000000000ULL}},
        {"0.1", {0x3FFB, 0xCCCCCCCCCCCCCCCDULL}},
        {"000.10", {0x3FFB, 0xCCCCCCCCCCCCCCCDULL}},
        {"2.9", {0x4000, 0xB99999999999999AULL}},
        {"0.7", {0x3FFE, 0xB333333333333333ULL}},
        {"25E-2", {0x3FFD, 0x8000000000000000ULL}},
        {"1e-8", {0x3FE4, 0xABCC77118461CEFDULL}},
        // An exact tie between two neighbours rounds to the even one.
        {"737869762948382065E2", {0x4041, 0x8000000000000004ULL}},
        // Digits after the 18th are dropped, not rounded, but still place the point.
        {"12345678901234567899", {0x403E, 0xAB54A98CEB1F0A78ULL}},
        {"123456789012345678E2", {0x403E, 0xAB54A98CEB1F0A78ULL}},
        {"9.99e4931", {0x7FFE, 0xD6F59CFA9996639CULL}},
        // Below the normal range the value keeps only the bits a subnormal has.
        {"1e-4932", {0x0000, 0x261247C8F29357F0ULL}},
        {"5e-4933", {0x0000, 0x130923E47949ABF8ULL}},
        {"1e-4933", {0x0000, 0x03CEA0C74B752265ULL}},
        // From decimal position 4933 on the value saturates at 2^127, below -4932 it is zero.
        {"1E5000", kTwoTo127},
        {"1e4932", kTwoTo127},
        {"-1E5000", {0xC07E, 0x8000000000000000ULL}},
        {"1E99999", kTwoTo127},
        {"1E12345", kTwoTo127},
        {"1E-5000", {0x0000, 0}},
        {"1e-4950", {0x0000, 0}},
        {"-1E-5000", {kNegative, 0}},
        {"0.0001e-4930", {0x0000, 0}},
        {"0E9999", {0x0000, 0}},
        {"-0", {kNegative, 0}},
        // No digit in the mantissa reads zero.
        {"", {0x0000, 0}},
        {".", {0x0000, 0}},
        {"+", {0x0000, 0}},
        {"-", {0x0000, 0}},
        {"E5", {0x0000, 0}},
        {".E5", {0x0000, 0}},
        {"ABC", {0x0000, 0}},
        {"- 5", {0x0000, 0}},
        {"\r5", {0x0000, 0}},
        {"-&H10", {0x0000, 0}},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(Hex(NumericValue(T(c.text))), Hex(c.value)) << "'" << c.text << "'";
    }
}

TEST(NumericValue, ReadsBasedIntegers) {
    struct Case {
        std::string text;
        std::int64_t value;
    };
    const std::vector<Case> cases = {
        {"&HE8", 232},
        {"&he8", 232},
        {"&hE8", 232},
        {"&h0a", 10},
        {"&hff", 255},
        {"&H", 0},
        {"&", 0},
        {"&HG", 0},
        {"&17", 15},
        {"&O17", 15},
        {"&q17", 15},
        {"&178", 15},
        {"&8", 0},
        {"&B101", 5},
        {"&b1012", 5},
        {"&B", 0},
        {"  &H10", 16},
        // Bit 15 of a 16-bit value, and bit 31 of a 32-bit one, make it negative...
        {"&H7FFF", 32767},
        {"&H8000", -32768},
        {"&HFFFF", -1},
        {"&HFFFF%", -1},
        {"&HFFFF&&", -1},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&HFFFFFFFF&", -1},
        {"&HFFFFFFFFFFFFFFFF", -1},
        // ...unless the suffix widens it, the first digit is a zero, or it is taken unsigned.
        {"&HFFFF&", 65535},
        {"&HFFFFFFFF&&", 4294967295},
        {"&H0FFFF", 65535},
        {"&H0FFFFFFFF", 4294967295},
        {"&HFFFF?", 65535},
        {"&HFFFF???", 65535},
        {"&H7FFFFFFFFFFFFFFF?", INT64_MAX},
        {"&HFFFFFFFFFFFFFFFF?", 0},
        {"&H0FFFFFFFFFFFFFFFF?", -1},
        // More than 64 bits read zero, however many leading zeros come first.
        {"&H10000000000000000", 0},
        {"&H00000000000000000000001", 1},
        {"&B1111111111111111111111111111111111111111111111111111111111111111", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(NumericValue(T(c.text))), Hex(ToExtended(c.value))) << c.text;
    }
}

TEST(ToExtended, IsExactOverTheWholeRange) {
    for (const std::int64_t n : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{1000}, INT64_MAX, INT64_MIN}) {
        EXPECT_EQ(Hex(ToExtended(n)), Hex(FromLongDouble(static_cast<long double>(n)))) << n;
    }
}

// Floor and the 16-bit store at and beside every integer of the 16-bit range and its edges.
TEST(FloorAndStoreInt16, AgreeWithTheHardwareAcrossThe16BitRange) {
    for (int n = -32769; n <= 32768; ++n) {
        const long double whole = n;
        for (const long double x : {whole, std::nextafter(whole, -1e9L), std::nextafter(whole, 1e9L), whole + 0.5L}) {
            const Extended floored = Floor(FromLongDouble(x));
            ASSERT_EQ(Hex(floored), Hex(FromLongDouble(std::floor(x)))) << static_cast<double>(x);
            const long double expected = std::floor(x);
            if (expected >= -32768 && expected <= 32767) {
                ASSERT_EQ(StoreInt16(floored), static_cast<int>(expected)) << static_cast<double>(x);
            }
        }
    }
}

TEST(Floor, RoundsTowardMinusInfinity) {
    const std::vector<std::pair<long double, long double>> cases = {
        {0.7L, 0.0L},  {2.9L, 2.0L},       {-2.3L, -3.0L}, {-0.0L, -0.0L},  {-1e-4940L, -1.0L},
        {1e-4940L, 0}, {1e30L, 1e30L},     {-0.5L, -1.0L}, {1.7014118346046923173e38L, 1.7014118346046923173e38L},
        {-1.5L, -2.0L}, {4611686018427387903.5L, 4611686018427387903.0L}, {-4611686018427387903.5L, -4611686018427387904.0L},
    };
    for (const auto& [x, floored] : cases) {
        EXPECT_EQ(Hex(Floor(FromLongDouble(x))), Hex(FromLongDouble(floored))) << static_cast<double>(x);
    }
}

TEST(StoreInt16, RoundsToNearestEvenLikeTheHardwareStore) {
    const std::vector<std::pair<long double, int>> cases = {
        {2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {0.49L, 0}, {-0.0L, 0}, {32767.4L, 32767}, {-32768.5L, -32768}, {1e-4940L, 0},
    };
    for (const auto& [x, stored] : cases) {
        EXPECT_EQ(StoreInt16(FromLongDouble(x)), stored) << static_cast<double>(x);
    }
}

TEST(StoreInt16DeathTest, OutsideTheRangeIsError6) {
    for (const long double x : {32768.0L, -32769.0L, 32767.5L, 65536.0L, 1.7014118346046923173e38L, -1e4000L}) {
        EXPECT_EXIT(StoreInt16(FromLongDouble(x)), ExitedWithCode(kFatalExitStatus), "Error 6 at") << static_cast<double>(x);
    }
}

TEST(DecimalText, WritesThePlainFractionAndExponentForms) {
    struct Case {
        long double x;
        int digits;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0, 7, " 0"},
        {-0.0L, 7, " 0"},
        {10, 7, " 10"},
        {1000, 7, " 1000"},
        {232, 15, " 232"},
        {-5, 7, "-5"},
        {1234567, 7, " 1234567"},
        {1.5L, 7, " 1.5"},
        {-1.5L, 7, "-1.5"},
        {0.5L, 7, " .5"},
        {1.05L, 7, " 1.05"},
        {1.05L, 15, " 1.05"},
        {0.1L, 15, " .1"},
        {0.0000001L, 7, " .0000001"},
        {1.0L / 3, 7, " .3333333"},
        {2.0L / 3, 7, " .6666667"},
        {2.0L / 3, 15, " .666666666666667"},
        {10000000, 7, " 1E+7"},
        {12345678, 7, " 1.234568E+7"},
        {1e-8L, 7, " 1E-8"},
        {1.05e-8L, 7, " 1.05E-8"},
        {1.7014118346046923173e38L, 7, " 1.701412E+38"},
        {1.18973149535723176502e4932L, 7, " 1.189731E+4932"},
        {3.64519953188247460253e-4951L, 7, " 3.6452E-4951"},
        {-1e-4000L, 15, "-1E-4000"},
        // A carry out of the last digit adds a digit.
        {9.9999995L, 7, " 10"},
        {9999999.5L, 7, " 1E+7"},
        {999999999999999.5L, 15, " 1E+15"},
        // An exact tie goes away from zero.
        {2.5L, 1, " 3"},
        {-2.5L, 1, "-3"},
        {0.125L, 2, " .13"},
        {1.25L, 2, " 1.3"},
        {123456789012345678.0L, 18, " 123456789012345678"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(DecimalText(FromLongDouble(c.x), c.digits)), c.text)
            << static_cast<double>(c.x) << " with " << c.digits << " digits";
    }
}

TEST(DecimalTextDeathTest, InfinityNanAndBadDigitCountsEndTheRun) {
    EXPECT_EXIT(DecimalText(Extended{0x7FFF, 0x8000000000000000ULL}, 7), ExitedWithCode(kFatalExitStatus), "Error 6 at");
    EXPECT_EXIT(DecimalText(Extended{0xFFFF, 0xC000000000000000ULL}, 15), ExitedWithCode(kFatalExitStatus), "Error 6 at");
    EXPECT_EXIT(DecimalText(ToExtended(1), 0), ExitedWithCode(kFatalExitStatus), "Error 5 at");
    EXPECT_EXIT(DecimalText(ToExtended(1), 19), ExitedWithCode(kFatalExitStatus), "Error 5 at");
}

TEST(HexText, WritesTheDigitsOfTheTwosComplementWidth) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "0"},          {1, "1"},         {255, "FF"},         {1000, "3E8"},       {65536, "10000"},
        {INT32_MAX, "7FFFFFFF"}, {-1, "FFFF"}, {-32768, "8000"},  {-32769, "FFFF7FFF"}, {INT32_MIN, "80000000"},
    };
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(S(HexText(n)), text) << n;
    }
}

}  // namespace
}  // namespace tarvelin
