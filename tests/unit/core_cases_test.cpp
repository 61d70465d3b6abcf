// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The shared case tables of the text and number operations, run on the host, a test for each row
// (Core/CoreCase.Passes/<table>_<row>_<its input>), so that --gtest_filter picks one. Each failed
// check names its operation and shows its input, the expected and the actual result, quoted and
// escaped as gtest prints strings.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core_cases.h"
#include "test_support.h"

namespace tarvelin {
namespace {

using Check = std::function<void(bool, const Text&, const Text&, const Text&, const Text&)>;

struct Row {
    std::string name;
    std::function<void(const Check&)> run;
};

// gtest names a failed row's parameter by this rather than by its bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The input of a row, for its name; the rows whose input is a value go by their number alone.
template <typename Case>
std::string InputOf(const Case&) {
    return "";
}
std::string InputOf(const cases::TrimCase& c) { return std::string(c.in); }
std::string InputOf(const cases::PartsCase& c) { return std::string(c.s); }
std::string InputOf(const cases::SearchCase& c) { return std::string(c.s) + " " + std::string(c.pattern); }
std::string InputOf(const cases::ReplaceCase& c) { return std::string(c.s) + " " + std::string(c.pattern); }
std::string InputOf(const cases::ReadCase& c) { return std::string(c.text); }
std::string InputOf(const cases::BasedCase& c) { return std::string(c.text); }
std::string InputOf(const cases::HexCase& c) { return c.n < 0 ? "minus " + std::to_string(-static_cast<long long>(c.n)) : std::to_string(c.n); }

// A test's name takes letters, digits and underscores only: every run of other characters
// becomes one underscore. The row's number keeps the names unique where inputs differ only
// in those characters (&HFFFF% and &HFFFF&&).
std::string NameOf(const char* table, std::size_t number, const std::string& input) {
    std::string name = std::string(table) + "_" + std::to_string(number);
    bool gap = true;
    for (const char c : input) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            if (gap) {
                name += '_';
            }
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    cases::VisitCoreTables([&rows](const char* table, const auto& cases, const auto& run) {
        std::size_t number = 0;
        for (const auto& c : cases) {
            rows.push_back({NameOf(table, number++, InputOf(c)), [&c, run](const Check& check) { run(c, check); }});
        }
    });
    return rows;
}

std::string Shown(const Text& text) { return ::testing::PrintToString(testing::S(text)); }

class CoreCase : public ::testing::TestWithParam<Row> {};

TEST_P(CoreCase, Passes) {
    int checked = 0;
    GetParam().run([&checked](bool passed, const Text& operation, const Text& input, const Text& expected,
                              const Text& actual) {
        ++checked;
        EXPECT_TRUE(passed) << testing::S(operation) << " of " << Shown(input) << ": expected " << Shown(expected)
                            << ", got " << Shown(actual);
    });
    EXPECT_GT(checked, 0) << "the row checked nothing";
}

INSTANTIATE_TEST_SUITE_P(Core, CoreCase, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
}  // namespace tarvelin
