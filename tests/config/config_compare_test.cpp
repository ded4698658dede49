// Comparing two configurations: which parameters differ, and on which side.

#include <gtest/gtest.h>

#include "module/ConfigCompare.h"

namespace tarvo::test {
namespace {

// Every parameter is real and in group 输入1, so any difference found below comes from address,
// value or text alone.
ConfigParam Param(int32_t address, double value, const char* text) {
    ConfigParam p;
    p.group = "输入1";
    p.name = "参数" + std::to_string(address);
    p.address = address;
    p.kind = ParamKind::Real;
    p.value = value;
    p.text = text;
    return p;
}

TEST(ConfigCompare, ListsChangedValuesThenParametersOnOneSideOnly) {
    ConfigSnapshot left, right;
    // 516 differs only in its text, 517 in its value, 518 exists only on the left and 519 only on
    // the right.
    left.params = {Param(516, 1.0, "1.000"), Param(517, 2.0, "2.000"), Param(518, 3, "3")};
    right.params = {Param(516, 1.0, "1.00"), Param(517, 2.5, "2.500"), Param(519, 4, "4")};
    const auto d = CompareConfigs(left, right);
    ASSERT_EQ(d.size(), 3u);  // 516 equal although shown with other decimals
    // Expected order is 517, 518, 519: the changed value first, then the left-only row, then the
    // right-only one.
    EXPECT_EQ(d[0].address, 517);
    EXPECT_TRUE(d[0].inLeft && d[0].inRight);
    EXPECT_EQ(d[0].leftText, "2.000");
    EXPECT_EQ(d[0].rightText, "2.500");
    EXPECT_EQ(d[1].address, 518);
    EXPECT_TRUE(d[1].inLeft);
    EXPECT_FALSE(d[1].inRight);
    EXPECT_EQ(d[1].leftText, "3");
    EXPECT_EQ(d[2].address, 519);
    EXPECT_FALSE(d[2].inLeft);
    EXPECT_TRUE(d[2].inRight);
    EXPECT_EQ(d[2].rightText, "4");
}

// Both values print as 1.234 on their pages, yet the difference is reported with texts showing
// each value in full, so the two sides can be told apart.
TEST(ConfigCompare, ValuesThatPrintAlikeAreShownWhole) {
    ConfigSnapshot left, right;
    left.params = {Param(516, 1.2341, "1.234")};
    right.params = {Param(516, 1.2342, "1.234")};
    const auto d = CompareConfigs(left, right);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].leftText, "1.2341");
    EXPECT_EQ(d[0].rightText, "1.2342");
}

}  // namespace
}  // namespace tarvo::test
