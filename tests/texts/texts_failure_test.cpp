// What both fronts say when a read or a write of the module fails, what a
// module procedure is doing meanwhile, and a compare cell with no value.

#include <gtest/gtest.h>

#include <limits>

#include "modbus/Modbus.h"
#include "module/BusLine.h"
#include "texts/CompareTexts.h"
#include "texts/FailureTexts.h"
#include "texts/ProgressTexts.h"

namespace tarvo::test {
namespace {

// Checks the exact words both fronts use for a failed read, a failed write, a running procedure
// and a compare cell. Each test runs a table of cases through one text function and names the
// failing case in the assertion message. For a read or write that ends on the link, the link
// string also shapes the wording: the same closed-port result names a gateway's host and port for
// a tcp or modbus-tcp link, and the serial port for a device path.
TEST(FailureTexts, ReadFailuresNameTheMastersResultOrTheValueNoFileCanCarry) {
    const struct {
        int32_t result;
        const char* link;
        const char* text;
    } lines[] = {
        {kResultTimeout, "COM1", "通讯失败：仪表应答超时"},
        {2, "COM1", "通讯失败：寄存器地址错误"},
        // A connection the gateway ended names the gateway, never a number.
        {kResultPortClosed, "tcp://192.0.2.10:4001",
         "通讯失败：与网关 192.0.2.10:4001 的连接已断开"},
        {kResultPortClosed, "modbus-tcp://[2001:db8::1]:502",
         "通讯失败：与网关 [2001:db8::1]:502 的连接已断开"},
        {kResultPortClosed, "/dev/ttyUSB0", "通讯失败：串口已关闭"},
        {kResultGatewayNoPath, "modbus-tcp://192.0.2.10:502",
         "通讯失败：网关无法转发请求：网关没有通往该仪表的路径（网关异常码0x0A）"},
        {kResultGatewayNoAnswer, "modbus-tcp://192.0.2.10:502",
         "通讯失败：网关后的仪表无应答：网关已转发请求，但仪表没有应答（网关异常码0x0B）"},
    };
    // Each case is a Line-kind failure that carries only the master's result. A module exception
    // such as 2 is worded by its number, while the port-closed and gateway results get wording of
    // their own. An IPv6 host keeps its brackets next to the port.
    for (const auto& c : lines) {
        ReadFailure line;
        line.kind = ReadFailureKind::Line;
        line.lineResult = c.result;
        EXPECT_EQ(ReadFailureText(line, c.link), c.text) << c.result << ' ' << c.link;
    }

    // The failure carries the parameter's name, its address 524 and the value that cannot be
    // saved. The expected text shows address 1048, which is twice 524, so the text doubles the
    // stored address. The value is printed as nan.
    const ReadFailure nan{ReadFailureKind::NotANumber, 0, "数字滤波常数--LB", 524,
                          std::numeric_limits<float>::quiet_NaN()};
    EXPECT_EQ(ReadFailureText(nan, "COM1"),
              "参数“数字滤波常数--LB”（地址1048）的值不是有效数字（nan），无法保存");
    // The copy keeps the name and address, so only the printed value changes, to -inf.
    ReadFailure infinite = nan;
    infinite.value = -std::numeric_limits<float>::infinity();
    EXPECT_EQ(ReadFailureText(infinite, "COM1"),
              "参数“数字滤波常数--LB”（地址1048）的值不是有效数字（-inf），无法保存");

    // NothingToRead is worded without any name, address or value, so all of them are left empty or
    // zero.
    EXPECT_EQ(ReadFailureText({ReadFailureKind::NothingToRead, 0, "", 0, 0.0f}, "COM1"),
              "当前权限下没有可读取的参数，请先输入密码");
}

// The same line result reads differently depending on which transaction it ended. Exception 3 on
// the value's write says the module refused the value, but on the key's write it is a plain
// communication failure. A read-back failure gets a prefix of its own.
TEST(FailureTexts, WriteFailuresSayWhichTransactionFailedAndWhy) {
    const struct {
        int32_t result;
        int32_t lineResult;
        float readBack;
        const char* text;
    } cases[] = {
        {kWriteKeyFailed, kResultTimeout, 0, "通讯失败：仪表应答超时"},
        // An exception to the value's write: the module refused the value.
        {kWriteValueFailed, 3, 0, "仪表拒绝了写入的值（异常码3：寄存器数量错误）"},
        {kWriteValueFailed, 4, 0, "仪表拒绝了写入的值（异常码4：仪表操作错误）"},
        {kWriteValueFailed, kResultTimeout, 0, "通讯失败：仪表应答超时"},
        {kWriteKeyFailed, 3, 0, "通讯失败：寄存器数量错误"},
        {kWriteReadBackFailed, kResultTimeout, 0, "回读失败，通讯失败：仪表应答超时"},
        {kWriteValueFailed, kResultPortClosed, 0, "通讯失败：与网关 192.0.2.10:4001 的连接已断开"},
        {kWriteMismatch, 0, 7.25f, "回读值7.25与写入值0.1不同"},
        // Took effect, or cancelled: no failure to name.
        {kWriteVerified, 0, 0.1f, ""},
        {kWriteNotReadBack, 0, 0, ""},
        {kWriteSentUnconfirmed, 0, 0, ""},
        {kWriteCancelled, 0, 0, ""},
    };
    for (const auto& c : cases) {
        WriteOutcome outcome;
        outcome.result = c.result;
        outcome.lineResult = c.lineResult;
        // Every outcome writes 0.1, so a mismatch prints the read-back 7.25 against the written
        // 0.1.
        outcome.value = 0.1f;
        outcome.readBack = c.readBack;
        // The link is a tcp gateway, so the port-closed case names that gateway's host and port.
        EXPECT_EQ(WriteFailureText(outcome, "tcp://192.0.2.10:4001"), c.text) << c.result;
    }
}

// The counts shown in the text depend on the step. FillingPageRow prints 3 and 11 as row 3/11,
// while the counts given to ReadingStatus, ReadingValues and Probing do not appear. Probing is
// worded from its line settings and address instead.
TEST(ProgressTexts, SayWhatEachProcedureIsDoing) {
    OperationProgress probing(ProgressStep::Probing, 3, 48);
    probing.address = 5;
    probing.line = {38400, Parity::Even, 1};
    const struct {
        OperationProgress progress;
        const char* text;
    } cases[] = {
        {OperationProgress(ProgressStep::Identifying), "正在识别仪表..."},
        {OperationProgress(ProgressStep::ReadingDecimals), "正在读取小数点位数..."},
        {OperationProgress(ProgressStep::FillingPage, 0, 0, "输入1"), "正在读取参数 输入1..."},
        {OperationProgress(ProgressStep::FillingPageRow, 3, 11, "输入1"),
         "正在读取参数 输入1：第3/11行"},
        {OperationProgress(ProgressStep::ReadingStatus, 1, 3), "正在读取参数状态..."},
        {OperationProgress(ProgressStep::ReadingValues, 2, 3), "正在读取参数值..."},
        {OperationProgress(ProgressStep::ReadDone, 3, 3), "参数读取完成"},
        {OperationProgress(ProgressStep::Writing, 0, 2, "数字滤波常数--LB"),
         "正在写入“数字滤波常数--LB”..."},
        {OperationProgress(ProgressStep::WriteDone, 2, 2), "写入完成"},
        {probing, "正在搜索：38400bps 偶校验 1位停止位 地址5"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgressText(c.progress), c.text);
}

// A side shows its own text when the parameter is there and a missing marker when it is not.
TEST(CompareTexts, AParameterMissingOnOneSideShowsSo) {
    ConfigDifference d;
    d.inLeft = true;
    d.leftText = "2.000";
    EXPECT_EQ(DifferenceSideText(d, true), "2.000");
    EXPECT_EQ(DifferenceSideText(d, false), "（无此参数）");
    d.inRight = true;
    d.rightText = "2.500";
    EXPECT_EQ(DifferenceSideText(d, false), "2.500");
    // A row the module's access level does not admit is not missing there.
    ConfigDifference hidden;
    // The hidden row's left side is not present, yet it reads as unreadable rather than missing,
    // because leftUnreadable decides the wording first.
    hidden.inRight = true;
    hidden.leftUnreadable = true;
    EXPECT_EQ(DifferenceSideText(hidden, true), "（当前权限下不可读）");
    EXPECT_EQ(NoDifferencesText(), "无差异");
}

}  // namespace
}  // namespace tarvo::test
