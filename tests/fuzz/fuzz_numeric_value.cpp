// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Fuzzes the reading of numbers: any bytes, held bit for bit against the reference built on
// strtold when they make a decimal text; no input may crash it. The same bytes also choose a
// based integer, written from its value, and the reading is held to the sign rule on that value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../unit/reference.h"
#include "../unit/test_support.h"

namespace {

void ExpectReads(const std::string& s, long double reference) {
    const tarvelin::Extended got = tarvelin::NumericValue(tarvelin::testing::T(s));
    const tarvelin::Extended want = tarvelin::testing::FromLongDouble(reference);
    if (!(got == want)) {
        std::fprintf(stderr, "'%s' reads %s, the reference %s\n", s.c_str(), tarvelin::testing::Hex(got).c_str(),
                     tarvelin::testing::Hex(want).c_str());
        std::abort();
    }
}

// Eight bytes of value, one for its width (up to 72 bits, so that some need more than 64) and
// four for the spelling.
constexpr std::size_t kSpellingBytes = 13;

tarvelin::reference::BasedSpelling SpellingOf(const std::uint8_t* data) {
    std::uint64_t low = 0;
    std::memcpy(&low, data, sizeof low);
    const int width = data[8] % 73;
    tarvelin::reference::Wide value = (static_cast<tarvelin::reference::Wide>(data[8]) << 64) | low;
    value &= (static_cast<tarvelin::reference::Wide>(1) << width) - 1;
    return tarvelin::reference::ChosenSpelling(value, data[9], data[10], data[11], data[12]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(tarvelin::Text::kMaxLength)) {
        return -1;
    }
    const std::string s(reinterpret_cast<const char*>(data), size);
    if (tarvelin::reference::IsBasedText(s)) {
        tarvelin::NumericValue(tarvelin::testing::T(s));
    } else {
        ExpectReads(s, tarvelin::reference::ReferenceDecimalValue(s));
    }
    if (size >= kSpellingBytes) {
        const tarvelin::reference::BasedSpelling b = SpellingOf(data);
        ExpectReads(tarvelin::reference::BasedText(b), tarvelin::reference::BasedValue(b));
    }
    return 0;
}
