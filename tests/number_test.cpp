// The number operations beyond the shared case tables: whole ranges and the fatal paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "test_support.h"

namespace tarvelin {
namespace {

using testing::FromLongDouble;
using testing::Hex;
using ::testing::ExitedWithCode;

// A long double here carries a 64-bit significand, so the cast used as reference loses nothing,
// even for INT64_MAX. INT64_MIN is listed because its magnitude, 2^63, has no positive int64_t.
TEST(ToExtended, IsExactOverTheWholeRange) {
    for (const std::int64_t n : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{1000}, INT64_MAX, INT64_MIN}) {
        EXPECT_EQ(Hex(ToExtended(n)), Hex(FromLongDouble(static_cast<long double>(n)))) << n;
    }
}

// Floor and the 16-bit store at and beside every integer of the 16-bit range and its edges.
TEST(FloorAndStoreInt16, AgreeWithTheHardwareAcrossThe16BitRange) {
    for (int n = -32769; n <= 32768; ++n) {
        const long double whole = n;
        // nextafter moves to the adjacent long double, the tightest test of floor: just below 5
        // must give 4, just above 5 must still give 5.
        for (const long double x : {whole, std::nextafter(whole, -1e9L), std::nextafter(whole, 1e9L), whole + 0.5L}) {
            const Extended floored = Floor(FromLongDouble(x));
            ASSERT_EQ(Hex(floored), Hex(FromLongDouble(std::floor(x)))) << static_cast<double>(x);
            const long double expected = std::floor(x);
            // An out-of-range store would end the test process, so it is tried only where the
            // floor fits: -32768.5 floors to -32769 and is skipped, while the value just below
            // 32768 floors to 32767 and is stored.
            if (expected >= -32768 && expected <= 32767) {
                ASSERT_EQ(StoreInt16(floored), static_cast<int>(expected)) << static_cast<double>(x);
            }
        }
    }
}

TEST(StoreInt16DeathTest, OutsideTheRangeIsError6) {
    // 32767.5 must fail although its floor would fit, so the store may not simply drop the
    // fraction.
    for (const long double x : {32768.0L, -32769.0L, 32767.5L, 65536.0L, 1.7014118346046923173e38L, -1e4000L}) {
        EXPECT_EXIT(StoreInt16(FromLongDouble(x)), ExitedWithCode(platform::kStatusFatal), "Error 6 at") << static_cast<double>(x);
    }
}

TEST(DecimalTextDeathTest, InfinityNanAndBadDigitCountsEndTheRun) {
    // The top exponent with only the integer bit set is infinity; the next row's extra significand
    // bit makes it a NaN.
    EXPECT_EXIT(DecimalText(Extended{0x7FFF, 0x8000000000000000ULL}, 7), ExitedWithCode(platform::kStatusFatal), "Error 6 at");
    EXPECT_EXIT(DecimalText(Extended{0xFFFF, 0xC000000000000000ULL}, 15), ExitedWithCode(platform::kStatusFatal), "Error 6 at");
    // The value 1 is harmless, so only the digit count, 0 or 19, can cause Error 5.
    EXPECT_EXIT(DecimalText(ToExtended(1), 0), ExitedWithCode(platform::kStatusFatal), "Error 5 at");
    EXPECT_EXIT(DecimalText(ToExtended(1), 19), ExitedWithCode(platform::kStatusFatal), "Error 5 at");
}

}  // namespace
}  // namespace tarvelin
