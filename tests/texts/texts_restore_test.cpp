// What both fronts say about a restore: why a parameter is skipped, why a
// file is refused, what is only worth a warning, the question before it
// writes, and the report after.

#include <gtest/gtest.h>

#include "texts/RestoreTexts.h"

namespace tarvo::test {
namespace {

// Checks the restore texts from the smallest piece up: one value outside its range, why one
// parameter is skipped, why a whole file is refused or only warned about, the question asked
// before writing, and the report after. The three helpers build parameters and range problems with
// only the fields the texts read. The report test reuses the write-failure wording, so a failed
// item's detail matches what a failed write says anywhere else.
ConfigParam Param(const char* group, const char* name, const char* text) {
    ConfigParam p;
    p.group = group;
    p.name = name;
    p.text = text;
    return p;
}

// The problem carries the offending value together with both bounds, which the text prints in that
// order.
RangeProblem Outside(double value, double low, double high) {
    RangeProblem p;
    p.kind = RangeKind::OutOfRange;
    p.value = value;
    p.low = low;
    p.high = high;
    return p;
}

// An option count n is shown as the range 0 to n-1. A count of 26 therefore reads 0 to 25, and 26
// itself is out of range.
RangeProblem NoOption(double value, int count) {
    RangeProblem p;
    p.kind = RangeKind::NoSuchOption;
    p.value = value;
    p.optionCount = count;
    return p;
}

// Numbers print with at most ten significant digits and without trailing zeros. 0.2500001 keeps
// all seven of its digits and 123456.789 its nine, while 1e30 switches to exponent form. A default
// RangeProblem yields an empty text.
TEST(RestoreTexts, NameTheValueAndTheRangeItMissesWithTenDigitsAtMost) {
    const struct {
        RangeProblem problem;
        const char* text;
    } cases[] = {
        {Outside(-1000, -999.999, 999.999), "值-1000超出范围（-999.999到999.999）"},
        {Outside(1.25, 0, 0.25), "值1.25超出范围（0到0.25）"},
        {Outside(0.2500001, 0, 0.25), "值0.2500001超出范围（0到0.25）"},
        {Outside(1e30, -999.999, 999.999), "值1e+30超出范围（-999.999到999.999）"},
        {Outside(123456.789, -999.999, 999.999), "值123456.789超出范围（-999.999到999.999）"},
        {NoOption(26, 26), "选项编号26不存在（应为0到25）"},
        {NoOption(2.5, 26), "选项编号2.5不存在（应为0到25）"},
        {NoOption(-1, 8), "选项编号-1不存在（应为0到7）"},
        {RangeProblem{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RangeProblemText(c.problem), c.text);
}

// NotReadable hedges with the access level, whereas NotInModule states flatly that the parameter
// is absent. An OutOfRange reason is worded by the same text as RangeProblemText.
TEST(RestoreTexts, SayWhyADifferingParameterIsNotWritten) {
    const struct {
        SkipReason reason;
        const char* text;
    } cases[] = {
        {{SkipKind::NotReadable, {}}, "此仪表无此参数（或当前权限下不可读）"},
        {{SkipKind::NotInModule, {}}, "此仪表无此参数"},
        {{SkipKind::Hidden, {}}, "隐藏参数"},
        {{SkipKind::ReadOnly, {}}, "只读参数"},
        {{SkipKind::BackupCommand, {}}, "备份页命令"},
        {{SkipKind::Calibration, {}}, "标定数据（未勾选“包括标定数据”）"},
        {{SkipKind::AboveLevel, {}}, "当前权限不足"},
        {{SkipKind::OutOfRange, Outside(1000, 1, 999)}, "值1000超出范围（1到999）"},
    };
    for (const auto& c : cases) EXPECT_EQ(SkipReasonText(c.reason), c.text);
}

// A model refusal names both identities, and a catalogue refusal names both firmware numbers. Kind
// None yields an empty text.
TEST(RestoreTexts, RefuseAFileOfAnotherModelOrCatalogueWarnOfTheRest) {
    RestoreRefusal refusal{RefusalKind::OtherModel, "KVT743-136", "KVT742-136", 136, 136};
    EXPECT_EQ(RestoreRefusalText(refusal),
              "文件来自另一型号的仪表（KVT743-136），不能恢复到此仪表（KVT742-136）");
    refusal = {RefusalKind::OtherCatalogue, "KVT742-134", "KVT742-136", 134, 136};
    EXPECT_EQ(RestoreRefusalText(refusal),
              "文件的参数表（固件版本134）与此仪表（固件版本136）的参数表不同，不能恢复");
    refusal.kind = RefusalKind::None;
    EXPECT_EQ(RestoreRefusalText(refusal), "");

    EXPECT_EQ(RestoreWarningText({WarningKind::OtherFirmware, 136, 137}),
              "文件来自固件版本136的仪表，此仪表为固件版本137");
    EXPECT_EQ(RestoreWarningText({WarningKind::OtherChannelCount, 8, 4}),
              "文件来自8通道的仪表，此仪表有4个通道");

    // The question counts the entries in plan.writes, and an empty plan still asks about zero
    // parameters.
    RestorePlan plan;
    EXPECT_EQ(RestoreConfirmText(plan), "确认写入0个参数？");
    plan.writes.resize(4);
    EXPECT_EQ(RestoreConfirmText(plan), "确认写入4个参数？");
}

// The report gives one line per item in order, worded by its state, then a closing sentence chosen
// by the report's result. A third field counts file values that were skipped. When the run is
// cancelled, verified and not-read-back items count as written, a sent item is listed as
// unconfirmed, and a pending item as not written. A failed item carries its write failure's text
// in parentheses.
TEST(RestoreTexts, ReportEachParameterThenWhatWasWrittenBeforeAStop) {
    const ConfigParam a = Param("输入1", "数字滤波常数--LB", "10");
    const ConfigParam b = Param("输入2", "满度修正系数--FI", "1.500");
    const ConfigParam c = Param("通讯", "通讯地址--ADD", "5");
    const ConfigParam d = Param("输入4", "x", "5");
    WriteOutcome refused;
    refused.result = kWriteValueFailed;
    refused.lineResult = 4;  // the module's exception 4
    WriteOutcome mismatch;
    mismatch.result = kWriteMismatch;
    mismatch.value = 0.1f;
    mismatch.readBack = 7.25f;
    using S = WriteState;
    const struct {
        RestoreReport report;
        const char* text;
    } cases[] = {
        {{kConfigOk, {{a, S::Verified, {}}, {b, S::Verified, {}}, {c, S::Written, {}}}},
         "已写入并校验：输入1 / 数字滤波常数--LB = 10\n"
         "已写入并校验：输入2 / 满度修正系数--FI = 1.500\n"
         "已写入（通讯参数，未回读）：通讯 / 通讯地址--ADD = 5\n"
         "共写入3个参数。"},
        {{kConfigOk, {}}, "共写入0个参数。"},
        // Everything sent was written, but values of the file were skipped.
        {{kConfigOk, {{a, S::Verified, {}}}, 2},
         "已写入并校验：输入1 / 数字滤波常数--LB = 10\n"
         "共写入1个参数。部分未恢复：文件中2个参数的值未写入（见跳过的参数：超出范围、"
         "权限不足或此仪表没有）。"},
        {{kConfigCancelled, {{a, S::Pending, {}}}},
         "未写入：输入1 / 数字滤波常数--LB = 10\n"
         "已取消。此前已写入的参数：无。"},
        {{kConfigCancelled, {{a, S::Verified, {}}, {d, S::Sent, {}}, {b, S::Pending, {}}}},
         "已写入并校验：输入1 / 数字滤波常数--LB = 10\n"
         "已发送，未确认（已取消）：输入4 / x = 5\n"
         "未写入：输入2 / 满度修正系数--FI = 1.500\n"
         "已取消。此前已写入的参数：输入1 / 数字滤波常数--LB。"
         "已发送但未确认的参数：输入4 / x（仪表可能已采用新值）。"},
        {{kConfigCancelled, {{a, S::Verified, {}}, {d, S::NotReadBack, {}}}},
         "已写入并校验：输入1 / 数字滤波常数--LB = 10\n"
         "已写入，未回读（已取消）：输入4 / x = 5\n"
         "已取消。此前已写入的参数：输入1 / 数字滤波常数--LB、输入4 / x。"},
        {{kConfigWriteFailed, {{a, S::Verified, {}}, {b, S::Failed, refused}, {c, S::Pending, {}}}},
         "已写入并校验：输入1 / 数字滤波常数--LB = 10\n"
         "失败：输入2 / 满度修正系数--FI = 1.500（仪表拒绝了写入的值（异常码4：仪表操作错误））\n"
         "未写入：通讯 / 通讯地址--ADD = 5\n"
         "写入中止。此前已写入的参数：输入1 / 数字滤波常数--LB。"},
        {{kConfigWriteFailed, {{a, S::Failed, mismatch}}},
         "失败：输入1 / 数字滤波常数--LB = 10（回读值7.25与写入值0.1不同）\n"
         "写入中止。此前已写入的参数：无。"},
    };
    for (const auto& c : cases) EXPECT_EQ(RestoreReportText(c.report, "COM1"), c.text);

    // Only a failed write has a detail (the command line's JSON "detail").
    EXPECT_EQ(RestoreItemDetailText({b, S::Failed, refused}, "COM1"),
              "仪表拒绝了写入的值（异常码4：仪表操作错误）");
    // The outcome still holds a refusal, but the item's state is Verified, so it has no detail.
    EXPECT_EQ(RestoreItemDetailText({b, S::Verified, refused}, "COM1"), "");
}

}  // namespace
}  // namespace tarvo::test
