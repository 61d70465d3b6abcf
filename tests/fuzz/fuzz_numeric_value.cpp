// Fuzzes the reading of numbers: any bytes, held against the reference built on strtold, bit for
// bit; no input may crash it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../reference.h"
#include "../test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(tarvelin::Text::kMaxLength)) {
        return -1;
    }
    const std::string s(reinterpret_cast<const char*>(data), size);
    const tarvelin::Extended got = tarvelin::NumericValue(tarvelin::testing::T(s));
    const tarvelin::Extended want = tarvelin::testing::FromLongDouble(tarvelin::reference::ReferenceValue(s));
    if (!(got == want)) {
        std::fprintf(stderr, "'%s' reads %s, the reference %s\n", s.c_str(), tarvelin::testing::Hex(got).c_str(),
                     tarvelin::testing::Hex(want).c_str());
        std::abort();
    }
    return 0;
}
