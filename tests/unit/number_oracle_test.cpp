// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The exact arithmetic held against the references built on the host's 80-bit long double, over
// the collected corpus and generated inputs. Fixed seeds: every run checks the same inputs. On a
// machine whose long double cannot serve a test's reference the test says so and stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "reference.h"
#include "test_support.h"

namespace tarvelin {
namespace {


using testing::FromLongDouble;
using testing::Hex;
using testing::S;
using testing::T;
using reference::Printed;
using reference::ReferenceDecimalText;
using reference::ReferenceDecimalValue;

// The compilers for 32-bit machines (i386, armhf) have no 128-bit integer, which the exact ties
// are built with.
#if defined(__SIZEOF_INT128__)
using U128 = reference::Wide;
#else
constexpr const char* kNoWideIntegersReason =
    "this machine's compiler has no 128-bit integer, so the reference is absent here; the differential run "
    "against the x86-64 core (the linux_*_differential test) holds NumericValue instead";
#endif

// The decimal reading's references take the 80-bit long double's own arithmetic (strtold's
// rounding, nextafter); the decimal text's needs only a long double that holds every 80-bit value
// (see test_support.h).
class NumericValueOracle : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::kHostHasExtended) {
            GTEST_SKIP() << testing::kNoExtendedReason;
        }
    }
};
class HeldValueOracle : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::kHostHoldsExtended) {
            GTEST_SKIP() << testing::kNoHeldExtendedReason;
        }
    }
};
using DecimalTextOracle = HeldValueOracle;

// ----- reading ------------------------------------------------------------------------------

void ExpectReadsAsReference(const std::string& s, int& failures) {
    const std::string got = Hex(NumericValue(T(s)));
    const std::string expected = Hex(FromLongDouble(ReferenceDecimalValue(s)));
    if (got != expected && ++failures <= 20) {
        ADD_FAILURE() << "'" << s << "' reads " << got << ", expected " << expected;
    }
}


// Decimal texts close to the midpoint between v and its upper neighbour, from both sides.
std::vector<std::string> NearHalfway(long double v) {
    const std::string low = Printed(v, 30);
    const std::string high = Printed(std::nextafter(v, HUGE_VALL), 30);
    // Same exponent (almost always): average the two digit strings.
    if (low.substr(low.find('e')) != high.substr(high.find('e'))) {
        return {};
    }
    std::string a = low.substr(0, 1) + low.substr(2, 30);
    std::string b = high.substr(0, 1) + high.substr(2, 30);
    std::string sum(a.size() + 1, '0');
    int carry = 0;
    for (int k = static_cast<int>(a.size()) - 1; k >= 0; --k) {
        const int d = (a[static_cast<std::size_t>(k)] - '0') + (b[static_cast<std::size_t>(k)] - '0') + carry;
        sum[static_cast<std::size_t>(k) + 1] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    sum[0] = static_cast<char>('0' + carry);
    std::string half;
    int remainder = 0;
    for (const char c : sum) {
        const int d = remainder * 10 + (c - '0');
        half.push_back(static_cast<char>('0' + d / 2));
        remainder = d % 2;
    }
    const long exponent = std::stol(low.substr(low.find('e') + 1)) + 1;  // sum has one digit more
    std::vector<std::string> texts;
    for (const std::size_t length : {17U, 18U, 19U, 20U, 25U}) {
        const std::string digits = half.substr(0, length + 1);
        const std::string text = "0." + digits + "e" + std::to_string(exponent);
        texts.push_back(text);
        std::string up = digits;
        for (int k = static_cast<int>(up.size()) - 1; k >= 0; --k) {
            if (up[static_cast<std::size_t>(k)] != '9') {
                ++up[static_cast<std::size_t>(k)];
                break;
            }
            up[static_cast<std::size_t>(k)] = '0';
        }
        texts.push_back("0." + up + "e" + std::to_string(exponent));
    }
    return texts;
}

std::uint64_t Random64(std::mt19937_64& random) { return random(); }

long double RandomLongDouble(std::mt19937_64& random, bool fullRange) {
    const int field = fullRange ? static_cast<int>(random() % 0x7FFF)
                                : 16383 + static_cast<int>(random() % 400) - 200;
    std::uint64_t significand = Random64(random);
    if (field != 0) {
        significand |= 0x8000000000000000ULL;
    } else {
        significand &= 0x7FFFFFFFFFFFFFFFULL;
    }
    Extended x{static_cast<std::uint16_t>(field | ((random() & 1) != 0 ? 0x8000 : 0)), significand};
    return testing::ToLongDouble(x);
}

std::string RandomDecimalText(std::mt19937_64& random) {
    static const char* const kLetters[] = {"E", "e", "D", "d"};
    std::string s;
    switch (random() % 3) {
        case 0: s += "-"; break;
        case 1: s += (random() % 4 == 0) ? "+" : ""; break;
        default: break;
    }
    const int leadingZeros = random() % 4 == 0 ? static_cast<int>(random() % 30) : 0;
    const int digits = 1 + static_cast<int>(random() % 40);
    std::string mantissa(static_cast<std::size_t>(leadingZeros), '0');
    for (int k = 0; k < digits; ++k) {
        mantissa.push_back(static_cast<char>('0' + random() % 10));
    }
    if (random() % 3 != 0) {
        mantissa.insert(random() % (mantissa.size() + 1), ".");
    }
    s += mantissa;
    if (random() % 5 != 0) {
        const bool wide = random() % 5 == 0;
        const long exponent = wide ? static_cast<long>(random() % 10200) - 5100 : static_cast<long>(random() % 700) - 350;
        s += kLetters[random() % 4];
        s += exponent < 0 ? "-" : (random() % 2 == 0 ? "+" : "");
        s += std::to_string(std::labs(exponent));
    }
    if (random() % 8 == 0) {
        s += " trailing";
    }
    return s;
}

#if defined(__SIZEOF_INT128__)
// An exact tie between two neighbours written with at most 18 digits: (2s+1) * 2^(d-1) with the
// odd factor a multiple of 5^x, so that it ends in x decimal zeros.
std::string ExactTie(std::mt19937_64& random) {
    for (;;) {
        const int x = 2 + static_cast<int>(random() % 5);
        std::uint64_t five = 1;
        for (int k = 0; k < x; ++k) {
            five *= 5;
        }
        const U128 low = (static_cast<U128>(1) << 64) + 1;
        const U128 odd = ((low / five) + (random() % (1ULL << 40))) | 1;
        const U128 q = odd * five;  // odd, 65 bits
        if ((q >> 65) != 0 || (q >> 64) == 0) {
            continue;
        }
        const int d = x + 1 + static_cast<int>(random() % 8);
        const U128 mantissa = odd << (d - 1 - x);  // q * 2^(d-1) / 10^x
        if (mantissa >= static_cast<U128>(1000000000000000000ULL)) {
            continue;
        }
        return std::to_string(static_cast<std::uint64_t>(mantissa)) + "E" + std::to_string(x);
    }
}
#endif

TEST_F(NumericValueOracle, ReadsTheCollectedCorpus) {
    const std::string dir = TARVELIN_CORPUS_DIR;
    int lines = 0;
    int failures = 0;
    for (const char* name : {"freetype-2-7.txt", "google-wuffs.txt", "lemire-fast-float.txt", "more-test-cases.txt",
                             "tencent-rapidjson.txt"}) {
        std::ifstream file(dir + "/" + name);
        // The corpus is part of the tree: a file missing from it is a broken checkout.
        ASSERT_TRUE(file) << "cannot read " << dir << "/" << name;
        for (std::string line; std::getline(file, line);) {
            ExpectReadsAsReference(line, failures);
            ExpectReadsAsReference("-" + line, failures);
            ++lines;
        }
    }
    EXPECT_GT(lines, 20000);
    EXPECT_EQ(failures, 0);
}

TEST_F(NumericValueOracle, ReadsGeneratedDecimalTexts) {
    std::mt19937_64 random(20050213);
    int failures = 0;
    for (int k = 0; k < 150000; ++k) {
        ExpectReadsAsReference(RandomDecimalText(random), failures);
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(NumericValueOracle, RoundsNearAndAtHalfwayPoints) {
    std::mt19937_64 random(1000);
    int failures = 0;
    for (int k = 0; k < 8000; ++k) {
        for (const std::string& text : NearHalfway(std::fabs(RandomLongDouble(random, k % 4 == 0)))) {
            ExpectReadsAsReference(text, failures);
        }
#if defined(__SIZEOF_INT128__)
        ExpectReadsAsReference(ExactTie(random), failures);
#else
        if (k == 0) {
            std::printf("the exact ties are left out: %s\n", kNoWideIntegersReason);
        }
#endif
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(NumericValueOracle, ReadsTheNeighboursOfThe16BitLimits) {
    int failures = 0;
    for (const char* base : {"32767", "32768", "-32768", "-32769", "65535", "1000", "0"}) {
        for (const char* tail : {"", ".5", ".99999999999999999999", ".000000000000000000001", "E0", "e-0"}) {
            ExpectReadsAsReference(std::string(base) + tail, failures);
        }
    }
    EXPECT_EQ(failures, 0);
}

// ----- writing ------------------------------------------------------------------------------


TEST_F(DecimalTextOracle, WritesGeneratedValuesExactly) {
    std::mt19937_64 random(4932);
    int failures = 0;
    for (int k = 0; k < 120000; ++k) {
        const long double v = k % 3 == 0 ? RandomLongDouble(random, k % 9 == 0)
                                         : static_cast<long double>(static_cast<std::int64_t>(random() % 20000000) - 10000000) /
                                               static_cast<long double>(1ULL << (random() % 40));
        for (const int n : {7, 15}) {
            const std::string got = S(DecimalText(FromLongDouble(v), n));
            const std::string expected = ReferenceDecimalText(v, n);
            if (got != expected && ++failures <= 20) {
                ADD_FAILURE() << Printed(v, 25) << " with " << n << " digits: '" << got << "', expected '" << expected << "'";
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tarvelin
