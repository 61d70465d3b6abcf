// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The DOS error codes of a refused write against the table of error numbers the program reports,
// one row per code: the critical errors of the int 24h handler and the extended errors of
// function 59h, which number the critical errors again from 13h on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "platform/refusals.h"

namespace platform {
namespace {

struct Row {
    enum Kind { kCritical, kExtended } kind;
    std::uint16_t code;
    int errorNumber;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << (row.kind == Row::kCritical ? "critical " : "extended ") << std::hex << row.code;
}

// Written from the table of refused writes, not from the code: each number as the table gives it.
constexpr Row kTable[] = {
    {Row::kCritical, 0x00, 70}, {Row::kCritical, 0x01, 68}, {Row::kCritical, 0x02, 71}, {Row::kCritical, 0x03, 51},
    {Row::kCritical, 0x04, 72}, {Row::kCritical, 0x05, 51}, {Row::kCritical, 0x06, 72}, {Row::kCritical, 0x07, 72},
    {Row::kCritical, 0x08, 72}, {Row::kCritical, 0x09, 27}, {Row::kCritical, 0x0A, 72}, {Row::kCritical, 0x0B, 72},
    {Row::kCritical, 0x0C, 57},
    {Row::kExtended, 0x05, 75}, {Row::kExtended, 0x06, 51},
    {Row::kExtended, 0x13, 70}, {Row::kExtended, 0x14, 68}, {Row::kExtended, 0x15, 71}, {Row::kExtended, 0x16, 51},
    {Row::kExtended, 0x17, 72}, {Row::kExtended, 0x18, 51}, {Row::kExtended, 0x19, 72}, {Row::kExtended, 0x1A, 72},
    {Row::kExtended, 0x1B, 72}, {Row::kExtended, 0x1C, 27}, {Row::kExtended, 0x1D, 72}, {Row::kExtended, 0x1E, 72},
    {Row::kExtended, 0x1F, 57},
    {Row::kExtended, 0x20, 70}, {Row::kExtended, 0x21, 70}, {Row::kExtended, 0x22, 75}, {Row::kExtended, 0x53, 75},
};

class RefusedWrite : public ::testing::TestWithParam<Row> {};

TEST_P(RefusedWrite, NamesTheTablesErrorNumber) {
    const Row& row = GetParam();
    const int number = row.kind == Row::kCritical ? RefusalForCriticalError(row.code) : RefusalForExtendedError(row.code);
    EXPECT_EQ(number, row.errorNumber);
}

INSTANTIATE_TEST_SUITE_P(DosCodes, RefusedWrite, ::testing::ValuesIn(kTable),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             char name[24];
                             std::snprintf(name, sizeof name, "%s%02X", info.param.kind == Row::kCritical ? "Critical" : "Extended",
                                           info.param.code);
                             return std::string(name);
                         });

}  // namespace
}  // namespace platform
