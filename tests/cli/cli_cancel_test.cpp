// Cancelling tarvo-cli with a signal in the middle of its work, as a line
// script is interrupted: what the output says was written must be what the
// simulator's record shows it received, and the exit code is the signal's.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <thread>

#include "CliRunner.h"

namespace tarvo::test {
namespace {

const QString kPort = QStringLiteral("--port=COM100");
const QString kCode = QStringLiteral("4004");
// 数字滤波常数--LB of 输入1, 输入4 and 输入5 (parameter addresses 524, 566,
// 580): registers 1048, 1132 and 1160, written in this order.
const std::vector<std::string> kSourceModule = {"--set",  "524=10", "--set",
                                                "566=11", "--set",  "580=12"};
constexpr int kCancelledRegister = 1132;

// Index in `record` of the first write to `reg`; -1 when there is none.
int WriteIndex(const std::vector<RecordedRequest>& record, int reg) {
    for (size_t i = 0; i < record.size(); ++i)
        if (record[i].fn == 102 && record[i].start == reg) return int(i);
    return -1;
}

// Waits until the simulator has recorded `count` requests; false after 30 s.
bool AwaitRecord(const SimulatorProcess& sim, size_t count) {
    for (int waited = 0; waited < 30000; waited += 10) {
        if (sim.ReadRecord().size() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Waits until `process` holds `device` open; false after 30 s.
bool AwaitOpen(const QProcess& process, const std::string& device) {
    const std::string fds = "/proc/" + std::to_string(process.processId()) + "/fd";
    for (int waited = 0; waited < 30000; waited += 10) {
        std::error_code ec;
        for (const auto& fd : std::filesystem::directory_iterator(fds, ec))
            if (std::filesystem::read_symlink(fd.path(), ec) == device) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class CliCancel : public ::testing::Test {
  protected:
    void SetUp() override {
        SimulatorProcess source;
        std::string error;
        ASSERT_TRUE(source.Start(kSourceModule, &error)) << error;
        file_ = dir_.filePath("many.tarvo.json");
        const CliResult saved =
            RunCli({kPort, "save", file_}, CliEnvironment(source.ConfigHome(), kCode));
        ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    }

    // The index of the request that writes `reg` when `command` runs to its
    // end; the tool sends the same requests to every module of that state.
    int IndexOfWrite(const QStringList& command, int reg) {
        SimulatorProcess reference;
        std::string error;
        EXPECT_TRUE(reference.Start({}, &error)) << error;
        const CliResult done =
            RunCli(QStringList{kPort} + command, CliEnvironment(reference.ConfigHome(), kCode));
        EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
        return WriteIndex(reference.ReadRecord(), reg);
    }

    QTemporaryDir dir_;
    QString file_;
};

struct CancelCase {
    const char* moment;
    bool restore;            // else the write command
    int answeredAfterWrite;  // requests after the write still answered
    int signal;
    std::vector<const char*> said;  // parts of what stdout and stderr say
};

TEST_F(CliCancel, ASignalReportsWhatTheModuleReceivedAndExits4) {
    const QStringList restore = {"restore", file_, "--yes"};
    const QStringList write = {"write", "输入1/LB=10", "输入4/LB=11", "输入5/LB=12"};
    const int restoreWrite = IndexOfWrite(restore, kCancelledRegister);
    const int writeWrite = IndexOfWrite(write, kCancelledRegister);
    ASSERT_GT(restoreWrite, 0);
    ASSERT_GT(writeWrite, 0);
    const CancelCase cases[] = {
        {"restore, the write's answer awaited",
         true,
         0,
         SIGINT,
         {"已发送，未确认（已取消）：输入4 / 数字滤波常数--LB",
          "此前已写入的参数：输入1 / 数字滤波常数--LB。",
          "已发送但未确认的参数：输入4 / 数字滤波常数--LB", "未写入：输入5 / 数字滤波常数--LB"}},
        {"restore, the read-back awaited",
         true,
         1,
         SIGINT,
         {"已写入，未回读（已取消）：输入4 / 数字滤波常数--LB",
          "此前已写入的参数：输入1 / 数字滤波常数--LB、输入4 / 数字滤波常数--LB。",
          "未写入：输入5 / 数字滤波常数--LB"}},
        {"restore, the read-back awaited",
         true,
         1,
         SIGTERM,
         {"已写入，未回读（已取消）：输入4 / 数字滤波常数--LB",
          "此前已写入的参数：输入1 / 数字滤波常数--LB、输入4 / 数字滤波常数--LB。"}},
        {"write, the write's answer awaited",
         false,
         0,
         SIGTERM,
         {"已取消（已写入：输入1/数字滤波常数--LB；已发送，未确认：输入4/数字滤波常数--LB）"}},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(std::string(c.moment) + (c.signal == SIGINT ? ", SIGINT" : ", SIGTERM"));
        // The module falls silent at the request awaited when the signal comes.
        const int written = c.restore ? restoreWrite : writeWrite;
        const int silent = written + c.answeredAfterWrite;
        SimulatorProcess sim;
        std::string error;
        ASSERT_TRUE(sim.Start({"--silent-after", std::to_string(silent)}, &error)) << error;
        auto process =
            StartCli(QStringList{kPort, "--timeout", "5000"} + (c.restore ? restore : write),
                     CliEnvironment(sim.ConfigHome(), kCode));
        ASSERT_TRUE(AwaitRecord(sim, size_t(silent) + 1));
        const CliResult result = StopCli(*process, c.signal, {});

        const QString said = result.out + result.err;
        EXPECT_EQ(result.exitCode, 4) << said.toStdString();
        EXPECT_TRUE(result.err.contains("已取消")) << said.toStdString();
        EXPECT_FALSE(said.contains("仪表操作错误")) << said.toStdString();
        EXPECT_FALSE(said.contains("未写入：输入4")) << said.toStdString();
        for (const char* part : c.said)
            EXPECT_TRUE(said.contains(QString::fromUtf8(part))) << part << "\n"
                                                                << said.toStdString();
        // The module received the value; nothing after it was sent.
        const auto record = sim.ReadRecord();
        const int sent = WriteIndex(record, kCancelledRegister);
        ASSERT_EQ(sent, written);
        EXPECT_EQ(record[size_t(sent)].value, 11.0);
        EXPECT_EQ(WriteIndex(record, 1160), -1);
    }
}

// A cancel that ends a read says so, not "通讯失败：…" or the failure of a
// status query.
TEST(CliCancelledRead, SaysOnlyThatItWasCancelled) {
    struct Case {
        QStringList command;
        int silentAfter;  // the request the signal comes in
    };
    // After the 10 requests of connecting (0-9), reading 输入1/LB sends the
    // status key, the status read (11), the access code (12), the value read.
    const Case cases[] = {{{"save", "cancelled.tarvo.json"}, 20},
                          {{"read", "输入1/LB"}, 11},
                          {{"read", "输入1/LB"}, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.front().toStdString());
        SimulatorProcess sim;
        std::string error;
        ASSERT_TRUE(sim.Start({"--silent-after", std::to_string(c.silentAfter)}, &error)) << error;
        auto process =
            StartCli(QStringList{kPort} + c.command, CliEnvironment(sim.ConfigHome(), kCode));
        ASSERT_TRUE(AwaitRecord(sim, size_t(c.silentAfter) + 1));
        const CliResult result = StopCli(*process, SIGINT, {});
        EXPECT_EQ(result.exitCode, 4);
        EXPECT_EQ(result.err.trimmed().toStdString(), "tarvo-cli: 已取消");
    }
}

// The reply to a cancelled command's request reaches the port after the
// next command's first request: that command must not take it for its
// answers, nor fail on it while retries are left.
TEST(CliStrayReply, AReplyLeftByACancelledCommandDoesNotFailTheNext) {
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--delay", "300"}, &error)) << error;
    const QProcessEnvironment environment = CliEnvironment(sim.ConfigHome());
    auto first = StartCli({kPort, "identify"}, environment);
    ASSERT_TRUE(AwaitRecord(sim, 1));
    sim.Freeze();  // within the 300 ms: its reply is held back
    EXPECT_EQ(StopCli(*first, SIGINT, {}).exitCode, 4);
    auto next = StartCli({kPort, "-v", "identify"}, environment);
    ASSERT_TRUE(AwaitOpen(*next, sim.DevicePath()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // its first request goes out
    sim.Resume();
    const CliResult result = WaitCli(*next);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("identity:  KVT742-136")) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains("RX(丢弃):")) << result.err.toStdString();
}

}  // namespace
}  // namespace tarvo::test
