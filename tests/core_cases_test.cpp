// The shared case tables of the text and number operations, run on the host.
#include <gtest/gtest.h>

#include "core_cases.h"
#include "test_support.h"

namespace tarvelin {
namespace {

TEST(CoreCases, AllPass) {
    int checked = 0;
    cases::RunCoreCases([&checked](bool passed, const Text& operation, const Text& input) {
        ++checked;
        EXPECT_TRUE(passed) << testing::S(operation) << " of '" << testing::S(input) << "'";
    });
    EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace tarvelin
