// The shared case tables of the text and number operations, run on the host.
#include <gtest/gtest.h>

#include "core_cases.h"

namespace tarvelin {
namespace {

TEST(CoreCases, AllPass) {
    int checked = 0;
    cases::RunCoreCases([&checked](bool passed, const char* operation, const char* input) {
        ++checked;
        EXPECT_TRUE(passed) << operation << " of '" << input << "'";
    });
    EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace tarvelin
