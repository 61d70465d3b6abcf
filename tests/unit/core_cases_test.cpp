// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The shared case tables of the text and number operations, run on the host. Each failed row
// names its operation and shows its input, the expected and the actual result, quoted and escaped
// as gtest prints strings.
#include <gtest/gtest.h>

#include "core_cases.h"
#include "test_support.h"

namespace tarvelin {
namespace {

std::string Shown(const Text& text) { return ::testing::PrintToString(testing::S(text)); }

TEST(CoreCases, AllPass) {
    int checked = 0;
    cases::RunCoreCases(
        [&checked](bool passed, const Text& operation, const Text& input, const Text& expected, const Text& actual) {
            ++checked;
            EXPECT_TRUE(passed) << testing::S(operation) << " of " << Shown(input) << ": expected " << Shown(expected)
                                << ", got " << Shown(actual);
        });
    EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace tarvelin
