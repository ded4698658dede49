// The compare dialog's CSV export of the differences.

#include <gtest/gtest.h>

#include "config/DifferencesCsv.h"

namespace tarvo::test {
namespace {

// Makes a real-valued parameter in group 输入1 named 参数 plus its address. Its text is what the CSV
// shows as the value.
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

TEST(ConfigCompare, CsvQuotesFieldsAndSaysNoDifferences) {
    ConfigSnapshot left, right;
    left.params = {Param(516, 1.0, "a,\"b\"")};
    right.params = {Param(516, 2.0, "2")};
    const std::string csv = DifferencesCsv(CompareConfigs(left, right), "仪表", "文件 x.json");
    // Address 516 appears as 1032 in the address column. A field holding a comma or quotes is put
    // in quotes, with each inner quote doubled. Every row ends with CRLF.
    EXPECT_EQ(csv,
              "\xEF\xBB\xBF页面,参数,参数地址,仪表,文件 x.json\r\n"
              "输入1,参数516,1032,\"a,\"\"b\"\"\",2\r\n");
    // With no differences, only the header and one row saying none were found are written.
    EXPECT_EQ(DifferencesCsv({}, "仪表", "文件"),
              "\xEF\xBB\xBF页面,参数,参数地址,仪表,文件\r\n无差异\r\n");
}

TEST(ConfigCompare, CsvMarksAParameterMissingOnOneSide) {
    ConfigSnapshot left, right;
    left.params = {Param(516, 1.0, "1")};
    // A parameter missing on one side shows a marker in that side's column.
    EXPECT_EQ(DifferencesCsv(CompareConfigs(left, right), "仪表", "文件"),
              "\xEF\xBB\xBF页面,参数,参数地址,仪表,文件\r\n"
              "输入1,参数516,1032,1,（无此参数）\r\n");
}

}  // namespace
}  // namespace tarvo::test
