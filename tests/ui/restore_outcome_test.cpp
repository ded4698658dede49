// What the window says of the module's line after a restore: only a row that
// changes the line and went out (answered, or sent before a cancel) says so.
#include <gtest/gtest.h>

#include "ui/config/RestoreOutcome.h"

namespace tarvo {
namespace {

constexpr int32_t kFilter = 524;  // 数字滤波常数--LB of 输入1
constexpr int32_t kRate = 17;     // 通讯波特率--BAVD

struct Row {
    int32_t address;
    WriteState state;
};

// Each row becomes one planned write and one report item carrying the row's state. A row's
// cutsLink comes from ParamCutsLink, and plan.lineChanges is set if any row cuts the link. The new
// line is fixed at 19200 bit/s with even parity, so its rate can be found in the text.
QString Outcome(const std::vector<Row>& rows, int32_t result) {
    RestorePlan plan;
    RestoreReport report;
    report.result = result;
    for (const Row& row : rows) {
        RestoreWrite write;
        write.param.address = row.address;
        write.cutsLink = ParamCutsLink(row.address);
        plan.lineChanges = plan.lineChanges || write.cutsLink;
        plan.writes.push_back(write);
        report.items.push_back({write.param, row.state, {}});
    }
    plan.newLine.format.baudRate = 19200;
    plan.newLine.format.parity = Parity::Even;
    return RestoreOutcomeText(plan, report, "COM1");
}

// The wording depends on the outcome. A link-cutting row Written with kConfigOk gives the definite
// note. One only Sent before kConfigCancelled gives the "可能" note. A Pending rate row, or a plan
// with no such row, must mention the settings not at all.
TEST(RestoreOutcome, TheLineIsNamedOnlyWhenARowThatChangesItWentOut) {
    const QString changed = QStringLiteral("\n仪表的通讯设置已改为：");
    const QString mayHave = QStringLiteral("\n仪表的通讯设置可能已改为：");
    struct Case {
        const char* what;
        std::vector<Row> rows;
        int32_t result;
        QString note;  // empty: no word of the line
    } cases[] = {
        {"the rate written",
         {{kFilter, WriteState::Verified}, {kRate, WriteState::Written}},
         kConfigOk,
         changed},
        {"the rate sent, then cancelled",
         {{kFilter, WriteState::Verified}, {kRate, WriteState::Sent}},
         kConfigCancelled,
         mayHave},
        {"another row sent, then cancelled, the rate not",
         {{kFilter, WriteState::Sent}, {kRate, WriteState::Pending}},
         kConfigCancelled,
         {}},
        {"cancelled before the rate",
         {{kFilter, WriteState::Verified}, {kRate, WriteState::Pending}},
         kConfigCancelled,
         {}},
        {"no row changes the line", {{kFilter, WriteState::Verified}}, kConfigOk, {}},
    };
    for (const Case& c : cases) {
        const QString text = Outcome(c.rows, c.result);
        // An empty note means the text may not mention the communication settings anywhere.
        if (c.note.isEmpty()) {
            EXPECT_FALSE(text.contains(QStringLiteral("通讯设置"))) << c.what;
            continue;
        }
        EXPECT_TRUE(text.contains(c.note + QStringLiteral("19200 bit/s"))) << c.what;
        EXPECT_TRUE(text.endsWith(QStringLiteral("，请按新设置重新打开串口。"))) << c.what;
        // The definite note differs from the "可能" one, so this checks that a cancelled restore
        // never claims the change for certain.
        if (c.note == mayHave) EXPECT_FALSE(text.contains(changed)) << c.what;
    }
}

}  // namespace
}  // namespace tarvo
