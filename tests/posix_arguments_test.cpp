// The POSIX layer's joining of the argument vector: which locales read UTF-8, and what an
// argument becomes in each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/posix.h"

namespace {

// Both vectors are taken by value because the char pointers handed on need writable strings that
// stay alive until JoinArguments returns.
std::string Joined(std::vector<std::string> environment, std::vector<std::string> arguments) {
    std::vector<char*> env;
    for (std::string& entry : environment) {
        env.push_back(entry.data());
    }
    // The environment is passed without a count, so the null pointer alone marks its end.
    env.push_back(nullptr);
    static char program[] = "tarvelin";
    std::vector<char*> argv{program};
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // The static room is shared by every call, so it is reset first, or bytes of an earlier row
    // could remain.
    static tarvelin::CommandTail tail;
    tail = tarvelin::CommandTail();
    // The closing null is not counted: the arguments "wan" and "5" give a count of 3 with the
    // program name.
    platform::posix::JoinArguments(static_cast<int>(argv.size() - 1), argv.data(), env.data(), tail);
    return {reinterpret_cast<const char*>(tail.Bytes()), tail.Length()};
}

const std::string kUtf8Letter = "\xC3\x84";  // U+00C4, 8Eh in code page 437

// One environment and whether it selects UTF-8, which shows in the letter C3 84 arriving as the
// single byte 8E or as its two bytes unchanged.
struct LocaleRow {
    const char* what;
    std::vector<std::string> environment;
    bool readsUtf8;
};

// The precedence rows put the weaker variable first in the environment, so taking the first match
// found would fail them. An empty LC_ALL does not count as set, and LANG then decides.
const LocaleRow kLocaleRows[] = {
    {"no locale at all", {}, false},
    {"LC_ALL", {"LC_ALL=C.UTF-8"}, true},
    {"LC_CTYPE", {"LC_CTYPE=en_GB.UTF-8"}, true},
    {"LANG", {"LANG=en_US.UTF-8"}, true},
    {"codeset in lower case without its hyphen", {"LANG=de_DE.utf8"}, true},
    {"codeset followed by a modifier", {"LANG=de_DE.UTF-8@euro"}, true},
    {"another codeset", {"LANG=de_DE.ISO-8859-1"}, false},
    {"no codeset", {"LANG=en_US"}, false},
    {"a codeset that only begins like UTF-8", {"LANG=en_US.UTF-80"}, false},
    {"C", {"LANG=C"}, false},
    {"LC_ALL before LC_CTYPE and LANG", {"LANG=C.UTF-8", "LC_CTYPE=C.UTF-8", "LC_ALL=C"}, false},
    {"LC_CTYPE before LANG", {"LANG=C.UTF-8", "LC_CTYPE=POSIX"}, false},
    {"an empty variable is passed over", {"LC_ALL=", "LANG=C.UTF-8"}, true},
    {"names that only begin like the variables", {"LANGUAGE=C.UTF-8", "LC_ALLX=C.UTF-8"}, false},
};

TEST(PosixArguments, WhichLocalesReadUtf8) {
    for (const LocaleRow& row : kLocaleRows) {
        EXPECT_EQ(Joined(row.environment, {kUtf8Letter}), row.readsUtf8 ? "\x8E" : kUtf8Letter) << row.what;
    }
}

// The arguments as the shell would pass them, and the expected tail in code page 437 bytes, with
// one blank between arguments.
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
    for (const ArgumentRow& row : kArgumentRows) {
        EXPECT_EQ(Joined({"LC_ALL=C.UTF-8"}, row.arguments), row.tail) << row.what;
    }
}

// The room counts the characters read, and a character never goes in half.
TEST(PosixArguments, StopsWhenTheRoomIsFull) {
    std::string letters;
    for (std::size_t i = 0; i < tarvelin::kCommandTailRoom + 3; ++i) {
        letters += kUtf8Letter;
    }
    // Each letter is two bytes going in and one coming out, so counting input bytes would fill
    // only about half the room; the three surplus letters must vanish without a trace.
    EXPECT_EQ(Joined({"LC_ALL=C.UTF-8"}, {letters}), std::string(tarvelin::kCommandTailRoom, '\x8E'));
}

}  // namespace
