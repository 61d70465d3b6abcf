// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The host address, computed from the number's bits, held against the address built the way it
// is defined: as text, through the number's hexadecimal spelling, with the text and number
// operations. The ranges cover where the two roads could part: the 16-bit spelling of the small
// negative numbers and its ends, the wrap at 2^24, both ends of the 32-bit range, and a seeded
// random sample of the rest.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "generator/steps.h"
#include "test_support.h"

namespace tarvelin {
namespace {

using testing::S;

// The defining steps: the last six hexadecimal digits, padded with zeros, behind "0a"; each pair
// read back with the "&h" prefix and written in decimal; the four joined with dots, and the
// blanks the decimal texts begin with removed.
Text HostAddressByTextSteps(std::int32_t n) {
    constexpr int kDecimalDigits = 15;
    const Text working = Concatenate("0a", RightPart(Concatenate("00000000", HexText(n)), 6));
    Text joined;
    for (int position = 1; position <= 7; position += 2) {
        const Text pair = DecimalText(NumericValue(Concatenate("&h", MiddlePart(working, position, 2))), kDecimalDigits);
        joined = position == 1 ? pair : Concatenate(joined, ".", pair);
    }
    return ReplaceAll(joined, " ", "");
}

// Counts the numbers on which the two roads part, and names the first few.
class Agreement {
public:
    void Check(std::int32_t n) {
        const Text computed = HostAddressText(n);
        const Text defined = HostAddressByTextSteps(n);
        if (!(computed == defined) && ++mismatches_ <= kNamed) {
            ADD_FAILURE() << "n = " << n << ": " << S(computed) << ", by the text steps " << S(defined);
        }
    }
    [[nodiscard]] int Mismatches() const { return mismatches_; }

private:
    static constexpr int kNamed = 5;
    int mismatches_ = 0;
};

constexpr std::int64_t kReach = 70000;
constexpr std::int64_t kWrap = std::int64_t{1} << 24;
constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();

struct Range {
    const char* name;
    std::int64_t first;
    std::int64_t last;
};

void PrintTo(const Range& range, std::ostream* out) { *out << range.name; }

class EveryNumberOf : public ::testing::TestWithParam<Range> {};

TEST_P(EveryNumberOf, AgreesWithTheTextSteps) {
    Agreement agreement;
    for (std::int64_t n = GetParam().first; n <= GetParam().last; ++n) {
        agreement.Check(static_cast<std::int32_t>(n));
    }
    EXPECT_EQ(agreement.Mismatches(), 0);
}

INSTANTIATE_TEST_SUITE_P(HostAddress, EveryNumberOf,
                         ::testing::Values(Range{"AroundZero", -kReach, kReach},
                                           Range{"AroundTheWrap", kWrap - kReach, kWrap + kReach},
                                           Range{"AboveTheLowest", kLowest, kLowest + kReach},
                                           Range{"BelowTheHighest", kHighest - kReach, kHighest}),
                         [](const ::testing::TestParamInfo<Range>& info) { return std::string(info.param.name); });

// A million numbers from anywhere in the range, the same million on every run.
TEST(HostAddress, AgreesWithTheTextStepsOnASeededSample) {
    constexpr int kSample = 1000000;
    std::mt19937 generator(20050213U);
    std::uniform_int_distribution<std::int32_t> anywhere(std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max());
    Agreement agreement;
    for (int i = 0; i < kSample; ++i) {
        agreement.Check(anywhere(generator));
    }
    EXPECT_EQ(agreement.Mismatches(), 0);
}

}  // namespace
}  // namespace tarvelin
