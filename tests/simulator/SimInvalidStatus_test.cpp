// The option that makes one register's status word invalid, for the pages
// a module does not have.

#include <gtest/gtest.h>

#include <cstdint>

#include "SimModuleHarness.h"
#include "SimOptions.h"

namespace tarvo::sim {
namespace {

uint32_t StatusBits(const Exchange& e) {
    return static_cast<uint32_t>(e.Value(0));
}

TEST(SimInvalidStatus, OnlyTheChosenRegisterLacksBit21AndOnlyInStatusAnswers) {
    const char* argv[] = {"tarvo-sim", "--invalid-status", "1032"};
    SimOptions options;
    std::string error;
    ASSERT_TRUE(ParseOptions(3, argv, &options, &error)) << error;
    ModuleHarness h(options.module);

    ASSERT_EQ(h.WriteStatusQueryKey().Exception(), 0);
    const uint32_t invalid = StatusBits(h.Read(kFnReadParams, 1032, 2));
    EXPECT_EQ(invalid & (1u << 21), 0u);
    EXPECT_NE(invalid & (1u << 20), 0u);

    ASSERT_EQ(h.WriteStatusQueryKey().Exception(), 0);
    EXPECT_NE(StatusBits(h.Read(kFnReadParams, 1034, 2)) & (1u << 21), 0u);
    // Without the key the register still gives its value.
    EXPECT_EQ(h.Read(kFnReadParams, 1032, 2).Value(0), 0.0f);
}

}  // namespace
}  // namespace tarvo::sim
