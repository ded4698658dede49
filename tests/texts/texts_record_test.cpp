// How the transaction record words a result of the link rather than of the
// module: a connection the gateway ended, the gateway's two exceptions and a
// transaction cut by the end of the run have names of their own in a row,
// its CSV and capture comments, and the statistics' counts.
#include <gtest/gtest.h>

#include "modbus/Modbus.h"
#include "modbus/RecordStats.h"
#include "texts/RecordStatsTexts.h"
#include "texts/RecordTexts.h"

namespace tarvo::test {
namespace {

TransactionRecord EndedWith(int32_t result, uint8_t exception = 0) {
    TransactionRecord r;
    r.function = 103;
    r.result = result;
    r.exception = exception;
    return r;
}

TEST(RecordTexts, ResultsOfTheLinkAreNamedNotNumbered) {
    const struct {
        TransactionRecord record;
        const char* outcome;  // the row's, CSV's and capture comment's word
        const char* counted;  // in the statistics
    } cases[] = {
        {EndedWith(kResultPortClosed), "连接已断开", "连接断开 1"},
        {EndedWith(kResultGatewayNoPath, 0x0A), "网关无法转发请求（0x0A）", "网关无法转发 1"},
        {EndedWith(kResultGatewayNoAnswer, 0x0B), "网关后的仪表无应答（0x0B）",
         "网关后仪表无应答 1"},
        // Cut by the end of the run: no cancel, and no reply to judge.
        {EndedWith(kResultAborted), "结束时中断", "已取消 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutcomeText(c.record).toStdString(), c.outcome);
        EXPECT_TRUE(
            CaptureCommentText(c.record, false, true).contains(QString::fromUtf8(c.outcome)));
        RecordStats stats;
        stats.Add(c.record);
        const QString counts = OutcomeCountsText(stats);
        EXPECT_TRUE(counts.contains(QString::fromUtf8(c.counted))) << counts.toStdString();
        EXPECT_TRUE(counts.contains(QStringLiteral("其他 0"))) << counts.toStdString();
    }
}

// A percentile lies in a 0.1 ms step and is that step's lower edge: the
// first step, a reply within 0.1 ms (a simulated module on a pty), is not
// "0.0 ms", as though the module had answered before it was asked.
TEST(RecordTexts, APercentileInTheFirstStepSaysWithinATenthOfAMillisecond) {
    const struct {
        double ms;
        const char* text;
    } cases[] = {{-1, "-"}, {0.0, "<0.1"}, {0.1, "0.1"}, {9.9, "9.9"}, {250.0, "250.0"}};
    for (const auto& c : cases) EXPECT_EQ(PercentileMsText(c.ms).toStdString(), c.text) << c.ms;

    RecordStats stats;
    for (int i = 0; i < 10; ++i) {
        TransactionRecord r = EndedWith(kResultOk);
        r.background = true;
        r.responseMicros = i < 9 ? 40 : 2000;  // 0.04 ms, one of 2 ms
        stats.Add(r);
    }
    EXPECT_EQ(PercentilesText(stats, RecordClass::Polling).toStdString(),
              "轮询 p50 <0.1 / p95 2.0 / p99 2.0 / 最大 2.0 ms（10次）");
}

}  // namespace
}  // namespace tarvo::test
