// The host address of a route number, built as text through the number's hexadecimal digits.
#include "generator/run.h"

namespace tarvelin {

// The low 24 bits as six hex digits behind "0a" make four byte pairs; each pair is read back as
// a hexadecimal number and written in decimal, and the blanks the decimal texts begin with go.
Text HostAddressText(std::int32_t n) {
    constexpr int kPairs = 4;
    constexpr int kDecimalDigits = 15;
    const Text working = Concatenate("0a", RightPart(Concatenate("00000000", HexText(n)), 6));
    Text joined;
    for (int pair = 0; pair < kPairs; ++pair) {
        const Text pairText = MiddlePart(working, 2 * pair + 1, 2);
        const Text decimal = DecimalText(NumericValue(Concatenate("&h", pairText)), kDecimalDigits);
        joined = pair == 0 ? decimal : Concatenate(Concatenate(joined, "."), decimal);
    }
    return ReplaceAll(joined, " ", "");
}

}  // namespace tarvelin
