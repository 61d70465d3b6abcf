// The host address of a route number, through its hexadecimal spelling.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "generator/run.h"
#include "test_support.h"

namespace tarvelin {
namespace {

TEST(HostAddressText, SpellsTheLow24BitsAfterTen) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {1, "10.0.0.1"},
        {255, "10.0.0.255"},
        {256, "10.0.1.0"},
        {257, "10.0.1.1"},
        {1000, "10.0.3.232"},
        {0, "10.0.0.0"},
        {0xABCDEF, "10.171.205.239"},
        {(1 << 24) - 1, "10.255.255.255"},
        {(1 << 24) + 1, "10.0.0.1"},
        {INT32_MAX, "10.255.255.255"},
        // Negative numbers down to -32768 are spelled in 16 bits, below that in 32.
        {-1, "10.0.255.255"},
        {-32768, "10.0.128.0"},
        {-32769, "10.255.127.255"},
        {INT32_MIN, "10.0.0.0"},
    };
    for (const auto& [n, address] : cases) {
        EXPECT_EQ(testing::S(HostAddressText(n)), address) << n;
    }
}

}  // namespace
}  // namespace tarvelin
