// The host address of a route number, built as text through the number's hexadecimal digits.
#include "generator/run.h"

namespace tarvelin {

namespace {

constexpr int kDecimalDigits = 15;

// The pair of hex digits at a position of the working text, read back as a number and written
// in decimal, with the blank that leads every non-negative decimal text.
Text PairInDecimal(const Text& working, int position) {
    return DecimalText(NumericValue(Concatenate("&h", MiddlePart(working, position, 2))), kDecimalDigits);
}

}  // namespace

// The low 24 bits as six hex digits behind "0a" make four byte pairs, joined with dots; the
// blanks the decimal texts begin with go at the end.
Text HostAddressText(std::int32_t n) {
    constexpr int kLastPair = 7;
    const Text working = Concatenate("0a", RightPart(Concatenate("00000000", HexText(n)), 6));
    Text joined = PairInDecimal(working, 1);
    for (int position = 3; position <= kLastPair; position += 2) {
        joined = Concatenate(joined, ".", PairInDecimal(working, position));
    }
    return ReplaceAll(joined, " ", "");
}

}  // namespace tarvelin
