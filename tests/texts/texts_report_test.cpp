// The commissioning report as HTML, built without any window.

#include <gtest/gtest.h>

#include "texts/ReportHtml.h"

namespace tarvo::test {
namespace {

// Renders the commissioning report from a snapshot of two parameters in two groups plus two live
// values, then looks for fixed fragments in the HTML. The identity's angle brackets must come out
// escaped, and no raw tag may remain. The line becomes one sentence, the access level gets its
// unit, and each parameter's address is doubled (516 gives 1032, 18 gives 36). A read-only
// parameter is marked as read-only. Group headings must follow the order of the parameters.
TEST(CommissioningReport, HoldsTheModuleTheLineEveryPageAndTheLiveValuesEscaped) {
    ConfigSnapshot s;
    s.toolVersion = "1.0";
    s.savedAt = "2026-12-13T03:30:00+08:00";
    s.line = {"COM100", {19200, Parity::Even, 1, 8}};
    s.address = 7;
    s.identity = "KVT742<b>-136";
    s.firmware = 136;
    s.channelCount = 6;
    s.accessLevel = 4;
    ConfigParam a;
    a.group = "输入1";
    a.name = "零点修正--IA";
    a.address = 516;
    a.text = "0.100";
    ConfigParam b = a;
    b.group = "通讯";
    b.name = "校验位--OES";
    b.address = 18;
    b.text = "EVEN";
    b.readOnly = true;
    s.params = {a, b};
    const std::string html = CommissioningReportHtml(s, {{"通道1", "12.5"}, {"冷端CH1", "-OL"}});

    for (const char* expected :
         {"<meta charset=\"utf-8\">", "KVT742&lt;b&gt;-136", "<td>136</td>", "<td>6</td>",
          "COM100，19200 bit/s，8位数据，偶校验，1位停止，仪表地址7", "2026-12-13T03:30:00+08:00",
          "<td>4级</td>", "<td>通道1</td><td>12.5</td>", "<td>冷端CH1</td><td>-OL</td>",
          "<td>零点修正--IA</td><td>1032</td><td>0.100</td><td>可写</td>",
          "<td>校验位--OES</td><td>36</td><td>EVEN</td><td>只读</td>"}) {
        EXPECT_NE(html.find(expected), std::string::npos) << expected;
    }
    // The only "<b>" in the input is inside the identity, so finding none proves it was escaped.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_LT(html.find("<h3>输入1</h3>"), html.find("<h3>通讯</h3>"));
}

}  // namespace
}  // namespace tarvo::test
