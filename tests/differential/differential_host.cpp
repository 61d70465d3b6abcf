// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The host's side of the differential run. `generate SEED` writes the seeded input lines (see
// differential.h): NumericValue texts across decimal and based forms, long digit strings and
// the far ends of the exponent range; DecimalText values of every digit count, near the half-way
// points of their rounding, around powers of ten, and subnormal. `answer` reads such lines and
// writes the host build's answers, which the DOS build's must equal byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "tests/differential/differential.h"

namespace {

using tarvelin::Extended;
using tarvelin::Text;

constexpr int kNumericInputs = 110000;
constexpr int kDecimalInputs = 110000;
constexpr int kMostDigits = 18;

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {  // SplitMix64: small, and the same sequence everywhere
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool OneIn(int n) { return Below(n) == 0; }
    char Of(const char* set) { return set[Below(static_cast<int>(std::strlen(set)))]; }

private:
    std::uint64_t state_;
};

std::string Digits(Random& random, int count, const char* set = "0123456789") {
    std::string s;
    for (int i = 0; i < count; ++i) {
        s += random.Of(set);
    }
    return s;
}

std::string Lead(Random& random) {
    std::string s;
    while (random.OneIn(6)) {
        s += random.Of(" \t");
    }
    return s;
}

std::string Sign(Random& random) {
    const int pick = random.Below(4);
    return pick == 0 ? "-" : pick == 1 ? "+" : "";
}

std::string Exponent(Random& random, int low, int high) {
    std::string s(1, random.Of("EeDd"));
    const int e = random.Between(low, high);
    s += e < 0 ? "-" : random.OneIn(2) ? "+" : "";
    return s + std::to_string(e < 0 ? -e : e);
}

// A mantissa of `count` digits with the point somewhere in or before them, or nowhere.
std::string Mantissa(Random& random, int count) {
    std::string digits = std::string(random.OneIn(4) ? static_cast<std::size_t>(random.Below(30)) : 0, '0') +
                         Digits(random, count);
    if (!random.OneIn(3)) {
        digits.insert(static_cast<std::size_t>(random.Below(static_cast<int>(digits.size()) + 1)), ".");
    }
    return digits;
}

std::string BasedText(Random& random) {
    static const char* const kLetters[] = {"H", "h", "O", "o", "Q", "q", "B", "b", ""};
    static const char* const kDigitSets[] = {"0123456789ABCDEFabcdef", "0123456789ABCDEFabcdef", "01234567",
                                             "01234567", "01234567", "01234567", "01", "01", "01234567"};
    static const char* const kSuffixes[] = {"", "", "%", "&", "&&", "?", "??", "???", "x"};
    const int base = random.Below(9);
    const int most = base >= 6 && base <= 7 ? 70 : 26;
    std::string s = "&" + std::string(kLetters[base]);
    if (random.OneIn(4)) {
        s += "0";
    }
    s += Digits(random, random.Between(0, most), kDigitSets[base]);
    return s + kSuffixes[random.Below(9)];
}

std::string NumericText(Random& random) {
    switch (random.Below(6)) {
        case 0:  // the everyday numbers
            return Lead(random) + Sign(random) + Mantissa(random, random.Between(1, 20)) +
                   (random.OneIn(2) ? Exponent(random, -40, 40) : "");
        case 1:  // long digit strings, beyond the 18 digits that count
            return Lead(random) + Sign(random) + Mantissa(random, random.Between(19, 90)) +
                   (random.OneIn(2) ? Exponent(random, -60, 60) : "");
        case 2:  // the far ends: overflow to 2^127, subnormals, underflow to 0
            return Sign(random) + Mantissa(random, random.Between(1, 25)) + Exponent(random, -4990, -4890);
        case 3:
            return Sign(random) + Mantissa(random, random.Between(1, 25)) + Exponent(random, 4890, 4960);
        case 4:
            return Lead(random) + BasedText(random);
        default:  // odd texts: stray signs, points, letters, suffixes
            return Digits(random, random.Between(0, 12), " +-.eEdD0123456789&hHoOqQbB%?,\tx");
    }
}

Extended Nudged(Extended x, int ulps) {
    const std::uint64_t top = std::uint64_t{1} << 63;
    const std::uint64_t moved = x.significand + static_cast<std::uint64_t>(static_cast<std::int64_t>(ulps));
    if ((x.signAndExponent & 0x7FFF) != 0 && (moved & top) == 0) {
        return x;  // would leave the normal range's integer bit; keep the value as it is
    }
    x.significand = moved;
    return x;
}

Extended FromText(const std::string& s) {
    return tarvelin::NumericValue(Text(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size())));
}

Extended DecimalValue(Random& random, int digits) {
    switch (random.Below(6)) {
        case 0: {  // any normal value
            Extended x;
            x.signAndExponent = static_cast<std::uint16_t>(random.Between(1, 0x7FFE) | (random.OneIn(2) ? 0x8000 : 0));
            x.significand = random.Next() | (std::uint64_t{1} << 63);
            return x;
        }
        case 1: {  // subnormals, of every width
            Extended x;
            x.signAndExponent = random.OneIn(2) ? 0x8000 : 0;
            x.significand = random.Next() >> random.Below(64);
            return x;
        }
        case 2:
        case 3: {  // next to the half-way point between two N-digit results
            const std::string tail = Digits(random, digits) + "5";
            const std::string text = Sign(random) + tail + "E" + std::to_string(random.Between(-40, 30) - digits);
            return Nudged(FromText(text), random.Between(-2, 2));
        }
        case 4: {  // powers of ten and their neighbours, where rounding carries into a new digit
            const std::string text = Sign(random) + "1E" + std::to_string(random.Between(-4930, 4930));
            return Nudged(FromText(text), random.Between(-3, 3));
        }
        default:  // whole numbers, as the program writes them
            return tarvelin::ToExtended(static_cast<std::int64_t>(random.Next() >> random.Below(64)) *
                                        (random.OneIn(3) ? -1 : 1));
    }
}

int Generate(std::uint64_t seed) {
    Random random(seed);
    for (int i = 0; i < kNumericInputs; ++i) {
        std::cout << 'N' << NumericText(random) << "\r\n";
    }
    for (int i = 0; i < kDecimalInputs; ++i) {
        const int digits = random.Between(1, kMostDigits);
        const Text fields = tarvelin::differential::Fields(DecimalValue(random, digits));
        char count[3];
        std::snprintf(count, sizeof count, "%02d", digits);
        std::cout << 'D' << count << std::string(reinterpret_cast<const char*>(fields.Bytes()), 20) << "\r\n";
    }
    return 0;
}

int AnswerAll() {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const Text answer = tarvelin::differential::Answer(reinterpret_cast<const unsigned char*>(line.data()),
                                                           static_cast<int>(line.size()));
        std::cout.write(reinterpret_cast<const char*>(answer.Bytes()), answer.Size()) << "\r\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "generate") == 0) {
        return Generate(std::stoull(argv[2]));
    }
    if (argc == 2 && std::strcmp(argv[1], "answer") == 0) {
        return AnswerAll();
    }
    std::cerr << "usage: " << argv[0] << " generate SEED | answer\n";
    return 2;
}
