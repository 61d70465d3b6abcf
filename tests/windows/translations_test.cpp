// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The Windows layer's translations on the host: Windows error codes into the refused-write
// numbers, row by row, and the command line into a code page 437 tail, with the host's iconv as
// the independent reference for the code page.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/refusals.h"
#include "platform/windows/translations.h"

namespace {

using platform::windows::RefusalForWindowsError;
using platform::windows::HandOverTail;

struct ErrorRow {
    std::uint32_t code;
    int refusal;
};

// Every row of the refused-write table as Windows numbers it, and the codes around it.
const ErrorRow kErrorRows[] = {
    {5, 75},  {6, 51},  {19, 70}, {20, 68}, {21, 71}, {22, 51}, {24, 51}, {23, 72},  {25, 72},
    {26, 72}, {27, 72}, {29, 72}, {30, 72}, {28, 27}, {31, 57}, {32, 70}, {33, 70},  {39, 61},
    {112, 61},
    // Everything else is access denied: the codes the DOS table leaves out, a closed pipe (109,
    // 232, 233) and the codes after the DOS numbering.
    {0, 75},  {1, 75},  {2, 75},  {3, 75},  {4, 75},  {7, 75},  {8, 75},  {13, 75},  {18, 75},
    {34, 75}, {38, 75}, {40, 75}, {109, 75}, {111, 75}, {113, 75}, {232, 75}, {233, 75},
    {0x13 + 0x10000, 75}, {0xFFFFFFFF, 75},
};

TEST(WindowsErrorRefusal, EveryRow) {
    for (const ErrorRow& row : kErrorRows) {
        EXPECT_EQ(RefusalForWindowsError(row.code), row.refusal) << "error code " << row.code;
    }
}

std::vector<unsigned char> Tail(const std::u16string& line) {
    static tarvelin::CommandTail tail;
    tail = tarvelin::CommandTail();
    HandOverTail(line.c_str(), tail);
    return {tail.Bytes(), tail.Bytes() + tail.Length()};
}

std::vector<unsigned char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct TailRow {
    const char* what;
    std::u16string line;
    std::string tail;
};

const TailRow kTailRows[] = {
    {"empty line", u"", ""},
    {"name alone", u"tarvelin", ""},
    {"name and blanks", u"tarvelin   ", ""},
    {"plain tail", u"tarvelin wan 5", "wan 5"},
    {"quoted name with a blank", u"\"C:\\Program Files\\tarvelin.exe\" wan 5", "wan 5"},
    {"quote in the middle of the name", u"ta\"r v\"elin wan", "wan"},
    {"unclosed quote takes the whole line", u"\"tarvelin wan 5", ""},
    {"tab ends the name and belongs to the tail", u"tarvelin\twan", "\twan"},
    {"only the blanks the tail begins with are dropped", u"tarvelin  \t\t wan", "\t\t wan"},
    {"tab ending a quoted name", u"\"t t\"\twan", "\twan"},
    {"blanks and tabs inside the tail kept", u"t wan \t 5 ", "wan \t 5 "},
    {"quotes in the tail kept", u"t \"wan 5\"", "\"wan 5\""},
    {"control characters are themselves", u"t a\r\nb\x7f", "a\r\nb\x7f"},
    {"question mark", u"t ?", "?"},
    {"full-width question mark is no question mark", u"t \uFF1F", "\xFE"},
    {"letter outside the code page", u"t \u0141", "\xFE"},
    {"best fit would make it an a", u"t \u0101", "\xFE"},
    {"smiley glyph is no control character", u"t \u263A", "\xFE"},
    {"pair of surrogates is one character", u"t a\U0001F600b", "a\xFE" "b"},
    {"lone high surrogate", u"t a\xD800" u"b", "a\xFE" "b"},
    {"lone low surrogate", u"t a\xDC00" u"b", "a\xFE" "b"},
    {"high surrogate at the end", u"t a\xD800", "a\xFE"},
};

TEST(WindowsCommandTail, EveryRow) {
    for (const TailRow& row : kTailRows) {
        EXPECT_EQ(Tail(row.line), Bytes(row.tail)) << row.what;
    }
}

// The tail's room is one byte longer than a text; what lies beyond it is never looked at.
TEST(WindowsCommandTail, StopsWhenTheRoomIsFull) {
    const std::size_t room = tarvelin::kCommandTailRoom;
    EXPECT_EQ(Tail(u"t" + std::u16string(room + 5, u'\t')), std::vector<unsigned char>(room, '\t'));
    const std::u16string pairs = u"t " + std::u16string(room - 1, u'a') + u"\U0001F600\U0001F600";
    std::vector<unsigned char> want(room - 1, 'a');
    want.push_back(0xFE);
    EXPECT_EQ(Tail(pairs), want);
}

// The character the host's iconv says a code page 437 byte stands for.
char16_t Cp437Character(unsigned char byte) {
    iconv_t convert = iconv_open("UTF-16LE", "IBM437");
    EXPECT_NE(convert, reinterpret_cast<iconv_t>(-1)) << "iconv knows no IBM437";
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* from = in;
    auto* to = reinterpret_cast<char*>(out);
    std::size_t left = 1;
    std::size_t room = sizeof out;
    EXPECT_NE(iconv(convert, &from, &left, &to, &room), static_cast<std::size_t>(-1));
    iconv_close(convert);
    return static_cast<char16_t>(out[0] | (out[1] << 8));
}

TEST(WindowsCommandTail, EveryByteOfTheCodePageComesBack) {
    for (int byte = 0x01; byte <= 0xFF; ++byte) {
        const char16_t character = Cp437Character(static_cast<unsigned char>(byte));
        const std::u16string line = std::u16string(u"t x") + character;
        EXPECT_EQ(Tail(line), (std::vector<unsigned char>{'x', static_cast<unsigned char>(byte)}))
            << "byte " << byte << ", U+" << std::hex << static_cast<unsigned>(character);
    }
}

}  // namespace
