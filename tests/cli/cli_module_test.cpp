// tarvo-cli against the simulated module: identify, read, and the failures a
// technician meets (wrong code, silent module, wrong model, no such port),
// with the simulator's request record as the oracle of what was sent.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>

#include "CliRunner.h"
#include "module/CellValue.h"
#include "paramdb/ParamDb.h"

namespace tarvo::test {
namespace {

const QString kPort = QStringLiteral("--port=COM100");

QJsonObject JsonOf(const CliResult& result) {
    return QJsonDocument::fromJson(result.out.toUtf8()).object();
}

struct ModuleCase {
    std::vector<std::string> simArguments;
    QString identity;
    int firmware;
    int channels;
    QString catalogue;
    int pages;
};

TEST(CliIdentify, ReportsIdentityFirmwareChannelsAndCatalogueAsTextAndJson) {
    const ModuleCase cases[] = {
        {{}, "KVT742-136", 136, 8, "newer", 20},
        {{"--firmware", "134", "--channels", "6"}, "KVT742-134", 134, 6, "older", 19},
    };
    for (const ModuleCase& c : cases) {
        SCOPED_TRACE(c.identity.toStdString());
        SimulatorProcess sim;
        std::string error;
        ASSERT_TRUE(sim.Start(c.simArguments, &error)) << error;
        const CliResult json =
            RunCli({kPort, "--json", "identify"}, CliEnvironment(sim.ConfigHome()));
        ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
        const QJsonObject o = JsonOf(json);
        EXPECT_EQ(o["identity"].toString(), c.identity);
        EXPECT_EQ(o["firmware"].toInt(), c.firmware);
        EXPECT_EQ(o["channels"].toInt(), c.channels);
        EXPECT_EQ(o["catalogue"].toString(), c.catalogue);
        EXPECT_EQ(o["pages"].toArray().size(), c.pages);
        EXPECT_EQ(o["decimals"].toArray().size(), c.channels);
        EXPECT_EQ(o["address"].toInt(), 1);
        EXPECT_EQ(o["parity"].toString(), "even");
        // The port as typed; the device it resolves to beside it.
        EXPECT_EQ(o["port"].toString().toStdString(), "COM100");
        EXPECT_EQ(o["device"].toString().toStdString(), sim.LinkPath());

        const CliResult text = RunCli({kPort, "identify"}, CliEnvironment(sim.ConfigHome()));
        ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
        EXPECT_TRUE(text.out.contains("identity:  " + c.identity)) << text.out.toStdString();
        EXPECT_TRUE(text.out.contains("line:      COM100, address 1")) << text.out.toStdString();
        // Identifying reads only; nothing is written to the module.
        EXPECT_TRUE(WritesOf(sim.ReadRecord()).empty());
    }
}

class CliModule : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // Channel 1 input type option 5, channel 2 zero correction 12.5.
        ASSERT_TRUE(sim_.Start({"--set", "518=5", "--set", "530=12.5"}, &error)) << error;
    }
    QProcessEnvironment Environment(const QString& code = {}) const {
        return CliEnvironment(sim_.ConfigHome(), code);
    }
    SimulatorProcess sim_;
};

TEST_F(CliModule, ReadsAParameterByAddressPageAndRowOrRowNameAfterWritingTheKey) {
    ParamBuildIndex(136);
    const QString inputType = QString::fromStdString(ParamCellText(518, 5.0f));

    const CliResult result = RunCli(
        {kPort, "--code", "4004", "read", "1036", "输入1/IT", "输入1/输入信号类型", "输入2/IA"},
        Environment());
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.OutLines();
    ASSERT_EQ(lines.size(), 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i], "输入1/输入信号类型--IT\t1036\t" + inputType);
    // With the decimals the module reports for the row, as the page shows it.
    EXPECT_EQ(lines[3], "输入2/零点修正--IA\t1060\t12.500");

    // Only the key register is written: the status query key before each
    // status read, then the access code before the values are read.
    const auto record = sim_.ReadRecord();
    const auto writes = WritesOf(record);
    ASSERT_FALSE(writes.empty());
    for (const auto& write : writes) EXPECT_EQ(write.start, 0);
    EXPECT_EQ(writes.back().value, 4004);
    int valueReads = 0;
    bool codeWritten = false;
    for (const auto& request : record) {
        if (request.fn == 102) codeWritten = request.value == 4004;
        if (request.fn == 103 && (request.start == 1036 || request.start == 1060))
            valueReads += codeWritten ? 1 : 0;
    }
    EXPECT_EQ(valueReads, 4);
}

TEST_F(CliModule, ReadAsJsonGivesNaturalValuesAndTheCodeMayComeFromTheEnvironment) {
    const CliResult result = RunCli({kPort, "--json", "read", "输入1/IT", "输入2/IA"},
                                    Environment(QStringLiteral("4004")));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray parameters = JsonOf(result)["parameters"].toArray();
    ASSERT_EQ(parameters.size(), 2);
    EXPECT_EQ(parameters[0]["page"].toString(), "输入1");
    EXPECT_EQ(parameters[0]["address"].toInt(), 1036);
    EXPECT_EQ(parameters[0]["value"].toDouble(), 5.0);
    // The value exactly, the text as the page shows it.
    EXPECT_EQ(parameters[1]["value"].toDouble(), 12.5);
    EXPECT_EQ(parameters[1]["text"].toString(), "12.500");
}

TEST_F(CliModule, AWrongCodeIsRefusedBeforeAnythingIsSent) {
    // A usage error: the port is never touched.
    const CliResult result = RunCli({kPort, "--code", "1234", "read", "1036"}, Environment());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("访问密码")) << result.err.toStdString();
    EXPECT_TRUE(sim_.ReadRecord().empty());
}

TEST_F(CliModule, AParameterAboveTheCodesLevelIsNotRead) {
    // 1001 grants level 1; the calibration pages need level 4.
    const CliResult result = RunCli({kPort, "--code", "1001", "read", "标定1/mAL"}, Environment());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("标定1/标定0.1mA--mAL")) << result.err.toStdString();
    for (const auto& request : sim_.ReadRecord()) EXPECT_NE(request.start, 2 * 4096);
    EXPECT_TRUE(WritesOf(sim_.ReadRecord()).empty());
}

TEST_F(CliModule, VerboseShowsEveryFrameOnStderrAndKeepsStdoutClean) {
    const CliResult result = RunCli({kPort, "-v", "--json", "identify"}, Environment());
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_FALSE(QJsonDocument::fromJson(result.out.toUtf8()).isNull());
    const qsizetype sent = result.err.count(QStringLiteral("TX:01 "));
    EXPECT_EQ(sent, qsizetype(sim_.ReadRecord().size()));
    EXPECT_EQ(result.err.count(QStringLiteral("RX:01 ")), sent);
}

TEST(CliFailures, ASilentModuleEndsWithExit1AfterTimeOutTimesTries) {
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--no-answer"}, &error)) << error;
    const CliResult result = RunCli({kPort, "--timeout", "300", "--retries", "2", "identify"},
                                    CliEnvironment(sim.ConfigHome()));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("仪表应答超时")) << result.err.toStdString();
    // Three tries of the first identity read, then nothing more.
    const auto record = sim.ReadRecord();
    ASSERT_EQ(record.size(), 3u);
    for (const auto& request : record) EXPECT_EQ(request.start, 24320);
    // 3 x 300 ms on the line; the rest is starting a process.
    EXPECT_LT(result.seconds, 0.9 + 5.0);
    EXPECT_GE(result.seconds, 0.9);
}

// Connecting reads every channel's decimals even after one failed: the
// message names the read that failed, not the last one, which succeeded.
TEST(CliFailures, AFailedReadWhileConnectingIsNamedByItsOwnResult) {
    SimulatorProcess sim;
    std::string error;
    // Channel 3's decimals (register 1094) refused; channels 4 to 8 answer.
    ASSERT_TRUE(sim.Start({"--exception", "1094:2"}, &error)) << error;
    const CliResult result = RunCli({kPort, "identify"}, CliEnvironment(sim.ConfigHome()));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("读取仪表参数时发生错误：寄存器地址错误"))
        << result.err.toStdString();
    EXPECT_FALSE(result.err.contains("错误代码 = 0")) << result.err.toStdString();
}

TEST(CliFailures, ASignalStopsAWaitAtOnceWithExit4) {
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--no-answer"}, &error)) << error;
    // Ten tries of ten seconds would hold the line for 100 s.
    auto process = StartCli({kPort, "--timeout", "10000", "--retries", "9", "identify"},
                            CliEnvironment(sim.ConfigHome()));
    ASSERT_TRUE(process->waitForStarted());
    process->waitForFinished(700);
    const CliResult result = StopCli(*process, SIGTERM, {});
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, 4) << result.err.toStdString();
    EXPECT_LT(result.seconds, 5.0);
    EXPECT_EQ(sim.ReadRecord().size(), 1u);
}

// The window names the group that grants a serial port; so does the
// command line, for a port opened directly and for one scanned.
TEST(CliFailures, APortWithoutPermissionNamesTheGroupThatGrantsIt) {
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({}, &error)) << error;
    ASSERT_EQ(::chmod(sim.DevicePath().c_str(), 0), 0);
    // Root opens any device: the command runs as nobody then.
    const ChildSetup notRoot = [] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    };
    const QString device = QString::fromStdString(sim.DevicePath());
    for (const QStringList& command : {QStringList{"identify"}, QStringList{"scan"}}) {
        SCOPED_TRACE(command.front().toStdString());
        const CliResult result = RunCli(QStringList{"--port", device} + command,
                                        CliEnvironment(sim.ConfigHome()), notRoot);
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        for (const char* part : {"没有使用该串口的权限", "dialout", "注销并重新登录"})
            EXPECT_TRUE(result.err.contains(QString::fromUtf8(part))) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(device)) << result.err.toStdString();
    }
    EXPECT_TRUE(sim.ReadRecord().empty());
}

// The access code is in nothing a run shows or keeps (only the wire carries
// it): not in -v's frames and decoded lines, the record or the capture. The
// code 4004 goes as the float 45 7A 40 00; the status query key may show.
TEST_F(CliModule, TheAccessCodeIsMaskedInTheFramesTheRecordAndTheCapture) {
    QTemporaryDir dir;
    const QString record = dir.filePath("record.csv");
    const QString capture = dir.filePath("capture.pcapng");
    const CliResult result =
        RunCli({kPort, "-v", "--record", record, "--capture", capture, "read", "输入1/LB"},
               Environment(QStringLiteral("4004")));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QFile recordFile(record), captureFile(capture);
    ASSERT_TRUE(recordFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(captureFile.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(recordFile.readAll());
    const QByteArray pcapng = captureFile.readAll();
    for (const QString& shown : {result.err, csv}) {
        EXPECT_FALSE(shown.contains("45 7A 40 00")) << shown.toStdString();
        EXPECT_FALSE(shown.contains("= 4004")) << shown.toStdString();
        EXPECT_FALSE(shown.contains(",4004,")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("****")) << shown.toStdString();
    }
    EXPECT_TRUE(result.err.contains("TX:01 66 00 00 00 02 04 ** ** ** ** ** **"))
        << result.err.toStdString();
    EXPECT_FALSE(pcapng.contains(QByteArray::fromHex("457A4000")));
    EXPECT_TRUE(pcapng.contains(QStringLiteral("访问密码已隐去").toUtf8()));
    // The status query key (8408: 46 03 60 00) is no secret.
    EXPECT_TRUE(result.err.contains("46 03 60 00")) << result.err.toStdString();
    bool codeSent = false;
    for (const auto& write : WritesOf(sim_.ReadRecord())) codeSent |= write.value == 4004;
    EXPECT_TRUE(codeSent);
}

struct LineFailureCase {
    const char* why;
    std::vector<std::string> simArguments;
    QStringList arguments;
    const char* message;
};

TEST(CliFailures, ModuleAndLineErrorsEndWithExit1AndNameTheProblem) {
    const LineFailureCase cases[] = {
        {"another model", {"--identity", "XYZ100-136"}, {kPort, "identify"}, "XYZ100-136"},
        {"no such COM number", {}, {"--port", "COM99", "identify"}, "COM99"},
        {"no such device",
         {},
         {"--port", "/dev/does-not-exist", "identify"},
         "/dev/does-not-exist"},
        {"a file that is no serial port",
         {},
         {"--port", "/etc/passwd", "identify"},
         "该设备不是串口"},
        {"a module at another address",
         {"--address", "5"},
         {kPort, "--timeout", "50", "--retries", "0", "identify"},
         "仪表应答超时（COM100，地址1）"},
    };
    for (const LineFailureCase& c : cases) {
        SCOPED_TRACE(c.why);
        SimulatorProcess sim;
        std::string error;
        ASSERT_TRUE(sim.Start(c.simArguments, &error)) << error;
        const CliResult result = RunCli(c.arguments, CliEnvironment(sim.ConfigHome()));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
        // The port as the user typed it, not the link COM100 goes through.
        EXPECT_FALSE(result.err.contains("tarvo-max/ports")) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
}

}  // namespace
}  // namespace tarvo::test
