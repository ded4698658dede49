// Comparing two configurations and exporting the differences as CSV.

#include <gtest/gtest.h>

#include "module/ConfigCompare.h"

namespace tarvo::test {
namespace {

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
    left.params = {Param(516, 1.0, "1.000"), Param(517, 2.0, "2.000"), Param(518, 3, "3")};
    right.params = {Param(516, 1.0, "1.00"), Param(517, 2.5, "2.500"), Param(519, 4, "4")};
    const auto d = CompareConfigs(left, right);
    ASSERT_EQ(d.size(), 3u);  // 516 equal although shown with other decimals
    EXPECT_EQ(d[0].address, 517);
    EXPECT_EQ(DifferenceSideText(d[0], true), "2.000");
    EXPECT_EQ(DifferenceSideText(d[0], false), "2.500");
    EXPECT_EQ(d[1].address, 518);
    EXPECT_EQ(DifferenceSideText(d[1], false), "（无此参数）");
    EXPECT_EQ(d[2].address, 519);
    EXPECT_EQ(DifferenceSideText(d[2], true), "（无此参数）");
}

TEST(ConfigCompare, ValuesThatPrintAlikeAreShownWhole) {
    ConfigSnapshot left, right;
    left.params = {Param(516, 1.2341, "1.234")};
    right.params = {Param(516, 1.2342, "1.234")};
    const auto d = CompareConfigs(left, right);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].leftText, "1.2341");
    EXPECT_EQ(d[0].rightText, "1.2342");
}

TEST(ConfigCompare, CsvQuotesFieldsAndSaysNoDifferences) {
    ConfigSnapshot left, right;
    left.params = {Param(516, 1.0, "a,\"b\"")};
    right.params = {Param(516, 2.0, "2")};
    const std::string csv = DifferencesCsv(CompareConfigs(left, right), "仪表", "文件 x.json");
    EXPECT_EQ(csv,
              "\xEF\xBB\xBF页面,参数,参数地址,仪表,文件 x.json\r\n"
              "输入1,参数516,1032,\"a,\"\"b\"\"\",2\r\n");
    EXPECT_EQ(DifferencesCsv({}, "仪表", "文件"),
              "\xEF\xBB\xBF页面,参数,参数地址,仪表,文件\r\n无差异\r\n");
}

}  // namespace
}  // namespace tarvo::test
