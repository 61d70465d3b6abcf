// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The POSIX layer's joining of the argument vector: which locales read UTF-8, and what an
// argument becomes in one. The tests set the process's own locale variables.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/posix.h"

namespace {

// The locale variables as given, the others unset, for as long as the object lives; the C
// library's locale goes back to "C" afterwards.
class LocaleVariables {
public:
    explicit LocaleVariables(const std::vector<std::pair<const char*, const char*>>& variables) {
        for (const char* name : kNames) {
            unsetenv(name);
        }
        for (const auto& [name, value] : variables) {
            setenv(name, value, 1);
        }
    }
    ~LocaleVariables() {
        for (const char* name : kNames) {
            unsetenv(name);
        }
        std::setlocale(LC_CTYPE, "C");
    }
    LocaleVariables(const LocaleVariables&) = delete;
    LocaleVariables& operator=(const LocaleVariables&) = delete;

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_CTYPE", "LANG"};
};

std::string Joined(std::vector<std::string> arguments) {
    static char program[] = "tarvelin";
    std::vector<char*> argv{program};
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    static tarvelin::CommandTail tail;
    tail = tarvelin::CommandTail();
    platform::posix::JoinArguments(static_cast<int>(argv.size() - 1), argv.data(), tail);
    return {reinterpret_cast<const char*>(tail.Bytes()), tail.Length()};
}

using Variables = std::vector<std::pair<const char*, const char*>>;

const Variables kUtf8Locale = {{"LC_ALL", "C.UTF-8"}};

const std::string kUtf8Letter = "\xC3\x84";  // U+00C4, 8Eh in code page 437

struct LocaleRow {
    const char* what;
    Variables variables;
    bool readsUtf8;
};

// Only the locales every C library has: C.UTF-8 is built into the one Debian ships.
const LocaleRow kLocaleRows[] = {
    {"no locale at all", {}, false},
    {"LC_ALL", {{"LC_ALL", "C.UTF-8"}}, true},
    {"LC_CTYPE", {{"LC_CTYPE", "C.UTF-8"}}, true},
    {"LANG", {{"LANG", "C.UTF-8"}}, true},
    {"the codeset named as the C library allows", {{"LANG", "C.utf8"}}, true},
    {"C", {{"LANG", "C"}}, false},
    {"LC_ALL before LC_CTYPE and LANG", {{"LANG", "C.UTF-8"}, {"LC_CTYPE", "C.UTF-8"}, {"LC_ALL", "C"}}, false},
    {"LC_CTYPE before LANG", {{"LANG", "C.UTF-8"}, {"LC_CTYPE", "POSIX"}}, false},
    // A locale the C library cannot load is decided by its name: the codeset UTF-8 in any case.
    {"a UTF-8 locale that is not installed", {{"LANG", "xx_YY.UTF-8"}}, true},
    {"a locale not installed named utf8 in lower case", {{"LC_ALL", "c.utf8"}}, true},
    {"a codeset spelled in mixed case", {{"LC_CTYPE", "xx_YY.Utf-8@euro"}}, true},
    {"a locale not installed with another codeset", {{"LANG", "xx_YY.ISO-8859-1"}}, false},
    {"a locale not installed without a codeset", {{"LANG", "xx_YY"}}, false},
    {"a codeset that only starts like UTF-8", {{"LANG", "xx_YY.UTF-80"}}, false},
    {"a modifier is no codeset", {{"LANG", "xx_YY@UTF-8"}}, false},
    {"the name of LC_ALL before LC_CTYPE", {{"LC_ALL", "xx_YY.ISO-8859-1"}, {"LC_CTYPE", "C.UTF-8"}}, false},
    {"the name of LC_CTYPE before LANG", {{"LC_CTYPE", "xx_YY.utf8"}, {"LANG", "C"}}, true},
    {"an empty variable counts as unset", {{"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", "xx_YY.UTF-8"}}, true},
};

TEST(PosixArguments, WhichLocalesReadUtf8) {
    for (const LocaleRow& row : kLocaleRows) {
        const LocaleVariables locale(row.variables);
        EXPECT_EQ(Joined({kUtf8Letter}), row.readsUtf8 ? "\x8E" : kUtf8Letter) << row.what;
    }
}

struct ArgumentRow {
    const char* what;
    std::vector<std::string> arguments;
    std::string tail;
};

const ArgumentRow kArgumentRows[] = {
    {"ASCII as it is", {"wan", "5"}, "wan 5"},
    {"each argument decided on its own", {"\xC3\x84\xFF", "\xC3\x84"}, "\xC3\x84\xFF \x8E"},
    {"a sequence cut short is no UTF-8", {"a\xC3"}, "a\xC3"},
    {"a continuation byte alone is no UTF-8", {"\x84"}, "\x84"},
    {"overlong forms are no UTF-8", {"\xC0\xAF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF"}, "\xC0\xAF \xE0\x80\xAF \xF0\x80\x80\xAF"},
    {"surrogates are no UTF-8", {"\xED\xA0\x80"}, "\xED\xA0\x80"},
    {"beyond U+10FFFF is no UTF-8", {"\xF4\x90\x80\x80"}, "\xF4\x90\x80\x80"},
    {"the largest character is one stand-in", {"\xF4\x8F\xBF\xBF"}, "\xFE"},
    {"three-byte characters", {"\xE2\x94\x80\xE2\x82\xAC"}, "\xC4\xFE"},
    {"the leading blanks go, as for every platform", {" ", "  \xC3\x84"}, "\x8E"},
};

TEST(PosixArguments, WhatAnArgumentBecomesInAUtf8Locale) {
    const LocaleVariables locale(kUtf8Locale);
    for (const ArgumentRow& row : kArgumentRows) {
        EXPECT_EQ(Joined(row.arguments), row.tail) << row.what;
    }
}

// The room counts the characters read, and a character never goes in half.
TEST(PosixArguments, StopsWhenTheRoomIsFull) {
    std::string letters;
    for (std::size_t i = 0; i < tarvelin::kCommandTailRoom + 3; ++i) {
        letters += kUtf8Letter;
    }
    const LocaleVariables locale(kUtf8Locale);
    EXPECT_EQ(Joined({letters}), std::string(tarvelin::kCommandTailRoom, '\x8E'));
}

}  // namespace
