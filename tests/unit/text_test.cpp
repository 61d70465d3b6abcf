// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The text operations: their results, their edge behaviour and their fatal errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_support.h"

namespace tarvelin {
namespace {

using testing::S;
using testing::T;
using ::testing::ExitedWithCode;

// The byte at index i has the value i, so a result of the same length can be checked by position
// alone.
std::string EveryByte() {
    std::string s;
    for (int c = 0; c < 256; ++c) {
        s.push_back(static_cast<char>(c));
    }
    return s;
}

TEST(UpperCase, MapsExactlyTheLettersOfTheTable) {
    // Pairs of small letter and capital. A byte that is neither listed here nor in a to z must
    // come back unchanged.
    const std::vector<std::pair<int, int>> accented = {
        {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x82, 0x90}, {0xA4, 0xA5}, {0x86, 0x8F}, {0x87, 0x80}};
    const std::string upper = S(UpperCase(T(EveryByte())));
    // ASSERT ends the test on a wrong size, as the loop below would index past a shorter result.
    ASSERT_EQ(upper.size(), 256U);
    for (int c = 0; c < 256; ++c) {
        int expected = c >= 'a' && c <= 'z' ? c - 32 : c;
        for (const auto& [from, to] : accented) {
            // Compares c itself, not expected, so a byte is mapped once at most.
            expected = c == from ? to : expected;
        }
        // Where char is signed, 0x8E would read as -114 and not 142 without the cast.
        EXPECT_EQ(static_cast<unsigned char>(upper[static_cast<std::size_t>(c)]), expected) << "byte " << c;
    }
}

// The shared case tables hold C strings; NUL bytes are ordinary characters too.
TEST(Text, NulIsAnOrdinaryCharacter) {
    // The explicit lengths matter: a std::string built from the bare literal would stop at the
    // first NUL.
    EXPECT_EQ(S(RightTrim(T(std::string("\0 ", 2)))), std::string("\0", 1));
    EXPECT_EQ(S(LeftTrim(T(std::string(" \0", 2)))), std::string("\0", 1));
    EXPECT_EQ(Find(1, T(std::string("x\0y", 3)), T(std::string("\0", 1))), 2);
    // The set lists y first, but the NUL stands earlier in the searched text, at position 2
    // counted from 1.
    EXPECT_EQ(FindAny(1, T(std::string("x\0y", 3)), T(std::string("y\0", 2))), 2);
    EXPECT_EQ(S(ReplaceAll(T(std::string("a\0b\0", 4)), T(std::string("\0", 1)), T(""))), "ab");
}

TEST(Text, IsAValueThatKeepsEveryByteAndItsLength) {
    const Text original = T(EveryByte() + std::string(100, 'x'));  // past the inline buffer
    Text copy = original;
    Text moved = std::move(copy);
    Text assigned;
    assigned = moved;
    EXPECT_EQ(S(assigned), EveryByte() + std::string(100, 'x'));
    EXPECT_EQ(Length(assigned), 356);
    // Checked after the copy was moved from: a copy that shared the original's storage and gave it
    // away would show here.
    EXPECT_TRUE(assigned == original);
    EXPECT_FALSE(T("A") == T("a"));
    assigned = T("short");
    EXPECT_EQ(S(assigned), "short");
}

// Two halves add up to the limit only while kMaxLength is even.
TEST(Text, ReachesItsLimitExactly) {
    const Text half = T(std::string(Text::kMaxLength / 2, 'a'));
    EXPECT_EQ(Length(Concatenate(half, half)), Text::kMaxLength);
    EXPECT_EQ(Length(T(std::string(Text::kMaxLength, ' ')) ), Text::kMaxLength);
    EXPECT_EQ(Length(ReplaceAll(T(std::string(Text::kMaxLength, ' ')), T(" "), T(""))), 0);
}

// Every operation on every byte value and on empty and maximal texts, held to the same operation
// on the host's strings: at the limits a length or a position slips by one.
TEST(Text, EveryOperationTakesEveryByteEmptyAndMaximalTexts) {
    const std::vector<std::string> texts = {"", EveryByte(), std::string(Text::kMaxLength, '\xff'),
                                            std::string(Text::kMaxLength, ' ')};
    constexpr std::size_t kNone = std::string::npos;
    for (const std::string& raw : texts) {
        SCOPED_TRACE("a text of " + std::to_string(raw.size()) + " characters");
        const Text s = T(raw);
        EXPECT_EQ(Length(UpperCase(s)), Length(s));
        const std::size_t firstNonBlank = raw.find_first_not_of(' ');
        EXPECT_EQ(S(LeftTrim(s)), firstNonBlank == kNone ? "" : raw.substr(firstNonBlank));
        // For a text with no other character than blanks, find_last_not_of gives npos, and npos +
        // 1 wraps to 0: the empty string.
        EXPECT_EQ(S(RightTrim(s)), raw.substr(0, raw.find_last_not_of(' ') + 1));
        for (int n : {0, 1, 255, Text::kMaxLength, Text::kMaxLength + 1}) {
            SCOPED_TRACE("n " + std::to_string(n));
            const auto count = static_cast<std::size_t>(n);
            // The host's substr throws when the start lies past the end, so such starts are
            // expected to give "" without calling it.
            const bool startsInside = count < raw.size();
            EXPECT_EQ(S(LeftPart(s, n)), raw.substr(0, count));
            EXPECT_EQ(S(RightPart(s, n)), raw.substr(raw.size() - std::min(count, raw.size())));
            EXPECT_EQ(S(MiddlePart(s, n + 1)), startsInside ? raw.substr(count) : "");
            EXPECT_EQ(S(MiddlePart(s, n + 1, n)), startsInside ? raw.substr(count, count) : "");
            // Host indexes count from 0, Find from 1 with 0 for no match. In EveryByte the blank
            // has index 32, so n = 1 expects 33 and n = 255 expects 0.
            const std::size_t blank = raw.find(' ', count);
            EXPECT_EQ(Find(n + 1, s, T(" ")), blank == kNone ? 0 : static_cast<int>(blank) + 1);
            // The set holds every byte, so the first character looked at matches.
            EXPECT_EQ(FindAny(n + 1, s, T(EveryByte())), startsInside ? n + 1 : 0);
        }
        std::string withoutBlanks = raw;
        std::erase(withoutBlanks, ' ');
        EXPECT_EQ(S(ReplaceAll(s, T(" "), T(""))), withoutBlanks);
        // Comparing the hex form checks every bit, so a negative zero would fail.
        EXPECT_EQ(testing::Hex(NumericValue(s)), testing::Hex(Extended{}));  // none begins with a number
    }
}

TEST(TextDeathTest, IllegalCountsAndStartsAreError5) {
    const Text s = T("ABC");
    // Anchored at both ends, so the report must be the whole error output; no SetPlace ran before
    // it, hence place 0.
    EXPECT_EXIT(LeftPart(s, -1), ExitedWithCode(platform::kStatusFatal), "^\nError 5 at pgm-ctr: 0\n$");
    EXPECT_EXIT(RightPart(s, -1), ExitedWithCode(platform::kStatusFatal), "Error 5 at");
    EXPECT_EXIT(MiddlePart(s, 0), ExitedWithCode(platform::kStatusFatal), "Error 5 at");
    EXPECT_EXIT(MiddlePart(s, 1, -1), ExitedWithCode(platform::kStatusFatal), "Error 5 at");
    EXPECT_EXIT(MiddlePart(s, 0, 1), ExitedWithCode(platform::kStatusFatal), "Error 5 at");
    // The start is refused even when both texts are empty.
    EXPECT_EXIT(Find(0, T(""), T("")), ExitedWithCode(platform::kStatusFatal), "Error 5 at");
    EXPECT_EXIT(FindAny(-3, s, T("A")), ExitedWithCode(platform::kStatusFatal), "Error 5 at");
}

TEST(TextDeathTest, ResultsPastTheLimitAreError15) {
    const Text half = T(std::string(Text::kMaxLength / 2, 'a'));
    // The inner result, one past half, is still legal; only the outer one exceeds the limit by
    // one.
    EXPECT_EXIT(Concatenate(half, Concatenate(half, T("b"))), ExitedWithCode(platform::kStatusFatal), "Error 15 at");
    EXPECT_EXIT(T(std::string(Text::kMaxLength + 1, 'a')), ExitedWithCode(platform::kStatusFatal), "Error 15 at");
    // 20000 characters must fit and the doubled 40000 must not, so this case relies on kMaxLength
    // lying between them.
    EXPECT_EXIT(ReplaceAll(T(std::string(20000, 'a')), T("a"), T("bb")), ExitedWithCode(platform::kStatusFatal),
                "Error 15 at");
}

// SetPlace runs inside the death test's child process, so the place 1234 does not carry over to
// other tests.
TEST(TextDeathTest, TheReportNamesThePlaceSetLast) {
    EXPECT_EXIT(
        {
            SetPlace(1234);
            LeftPart(T("A"), -1);
        },
        ExitedWithCode(platform::kStatusFatal), "^\nError 5 at pgm-ctr: 1234\n$");
}

}  // namespace
}  // namespace tarvelin
