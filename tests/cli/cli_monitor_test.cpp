// monitor: live values as lines or JSON Lines, ended by --seconds or by a
// signal with the output complete.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

#include "CliRunner.h"

namespace tarvo::test {
namespace {

const QString kPort = QStringLiteral("--port=COM100");

class CliMonitor : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(
            sim_.Start({"--channels", "6", "--off", "2", "--over", "3", "--under", "4"}, &error))
            << error;
    }
    SimulatorProcess sim_;
};

TEST_F(CliMonitor, PrintsOneLinePerPollWithTheGridsTexts) {
    const CliResult result =
        RunCli({kPort, "monitor", "--seconds", "1"}, CliEnvironment(sim_.ConfigHome()));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.OutLines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "time\t通道1\t通道2\t通道3\t通道4\t通道5\t通道6\t冷端CH1\t冷端CH8");
    for (const QString& line : lines.mid(1)) {
        const QStringList fields = line.split('\t');
        ASSERT_EQ(fields.size(), 9) << line.toStdString();
        EXPECT_EQ(fields[2], "------");
        EXPECT_EQ(fields[3], "+OL");
        EXPECT_EQ(fields[4], "-OL");
        bool number = false;
        fields[1].toDouble(&number);
        EXPECT_TRUE(number) << fields[1].toStdString();
    }
    // Every poll reads six channels and two cold junctions at once.
    int polls = 0;
    for (const auto& request : sim_.ReadRecord()) {
        if (request.fn != 4) continue;
        ++polls;
        EXPECT_EQ(request.start, 0);
        EXPECT_EQ(request.count, 16);
    }
    EXPECT_GE(polls, int(lines.size()) - 1);
}

TEST_F(CliMonitor, JsonLinesCarryNumbersAndTheShownTexts) {
    const CliResult result =
        RunCli({kPort, "--json", "monitor", "--seconds", "1"}, CliEnvironment(sim_.ConfigHome()));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.OutLines();
    ASSERT_GE(lines.size(), 3);
    for (const QString& line : lines) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        ASSERT_FALSE(o.isEmpty()) << line.toStdString();
        EXPECT_TRUE(o["valid"].toBool());
        EXPECT_TRUE(o["values"]["通道1"].isDouble());
        EXPECT_TRUE(o["values"]["通道3"].isNull());
        EXPECT_EQ(o["texts"]["通道3"].toString(), "+OL");
        EXPECT_TRUE(o["values"]["冷端CH8"].isDouble());
        EXPECT_FALSE(o["time"].toString().isEmpty());
    }
}

TEST_F(CliMonitor, ASignalEndsItWithExit4AndEveryLineWhole) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        auto process = StartCli({kPort, "monitor"}, CliEnvironment(sim_.ConfigHome()));
        const QString read = ReadLines(*process, 4, 20000);
        ASSERT_GE(read.count('\n'), 4) << read.toStdString();
        const CliResult result = StopCli(*process, signal, read);
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, 4);
        EXPECT_LT(result.seconds, 3.0);
        EXPECT_TRUE(result.out.endsWith('\n'));
        for (const QString& line : result.OutLines()) EXPECT_EQ(line.count('\t'), 8);
    }
}

}  // namespace
}  // namespace tarvo::test
