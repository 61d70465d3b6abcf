// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The number operations beyond the shared case tables: whole ranges and the fatal paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "test_support.h"

namespace tarvelin {
namespace {

using testing::FromLongDouble;
using testing::Hex;
using testing::kExponentBias;
using testing::kHostHoldsExtended;
using testing::kIntegerBit;
using testing::kSignBit;
using testing::NextToward;
using testing::ToLongDouble;
using testing::WholeFields;
using ::testing::ExitedWithCode;

// Each against the fields built from the number's bits, and against the hardware too where its
// long double holds every 80-bit value.
TEST(ToExtended, IsExactOverTheWholeRange) {
    for (const std::int64_t n : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{1000}, INT64_MAX, INT64_MIN}) {
        EXPECT_EQ(Hex(ToExtended(n)), Hex(WholeFields(n))) << n;
        if constexpr (kHostHoldsExtended) {
            EXPECT_EQ(Hex(ToExtended(n)), Hex(FromLongDouble(static_cast<long double>(n)))) << n;
        }
    }
}

// Floor and the 16-bit store at and beside every integer of the 16-bit range and its edges: the
// whole number, its 80-bit neighbours below and above, and the half above it.
TEST(FloorAndStoreInt16, AgreeWithTheHardwareAcrossThe16BitRange) {
    for (int n = -32769; n <= 32768; ++n) {
        const Extended whole = WholeFields(n);
        Extended half = WholeFields(2 * std::int64_t{n} + 1);
        --half.signAndExponent;  // (2n + 1) / 2
        const struct {
            Extended x;
            int floor;
        } kCases[] = {{whole, n}, {NextToward(whole, true), n - 1}, {NextToward(whole, false), n}, {half, n}};
        for (const auto& c : kCases) {
            const Extended floored = Floor(c.x);
            ASSERT_EQ(Hex(floored), Hex(WholeFields(c.floor))) << Hex(c.x);
            if constexpr (kHostHoldsExtended) {
                ASSERT_EQ(Hex(floored), Hex(FromLongDouble(std::floor(ToLongDouble(c.x))))) << Hex(c.x);
            }
            if (c.floor >= -32768 && c.floor <= 32767) {
                ASSERT_EQ(StoreInt16(floored), c.floor) << Hex(c.x);
            }
        }
    }
}

TEST(StoreInt16DeathTest, OutsideTheRangeIsError6) {
    Extended halfAboveTheTop = WholeFields(2 * 32767 + 1);
    --halfAboveTheTop.signAndExponent;
    const Extended twoTo127{kExponentBias + 127, kIntegerBit};
    const Extended hugeNegative{kSignBit | (kExponentBias + 13287), kIntegerBit};  // about -1e4000
    for (const Extended x : {WholeFields(32768), WholeFields(-32769), halfAboveTheTop, WholeFields(65536), twoTo127, hugeNegative}) {
        EXPECT_EXIT(StoreInt16(x), ExitedWithCode(platform::kStatusFatal), "Error 6 at") << Hex(x);
    }
}

TEST(DecimalTextDeathTest, InfinityNanAndBadDigitCountsEndTheRun) {
    EXPECT_EXIT(DecimalText(Extended{0x7FFF, 0x8000000000000000ULL}, 7), ExitedWithCode(platform::kStatusFatal), "Error 6 at");
    EXPECT_EXIT(DecimalText(Extended{0xFFFF, 0xC000000000000000ULL}, 15), ExitedWithCode(platform::kStatusFatal), "Error 6 at");
    EXPECT_EXIT(DecimalText(ToExtended(1), 0), ExitedWithCode(platform::kStatusFatal), "Error 5 at");
    EXPECT_EXIT(DecimalText(ToExtended(1), 19), ExitedWithCode(platform::kStatusFatal), "Error 5 at");
}

}  // namespace
}  // namespace tarvelin
