// monitor: live values as lines or JSON Lines, ended by --seconds or by a
// signal with the output complete; with --csv also recorded in the window's
// CSV format, the file complete whatever ends the run.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>

#include "CliRunner.h"

namespace tarvo::test {
namespace {

const QString kPort = QStringLiteral("--port=COM100");

// The recording's column header for the simulated module's six channels.
const char kCsvColumns[] = "时间,经过秒数,通道1,通道2,通道3,通道4,通道5,通道6,冷端CH1,冷端CH8,状态";
constexpr int kCsvFields = 11;

// A recording split into its lines (each ended by CRLF); `bytes` is checked
// to start with the byte-order mark and to end with a whole line.
struct Recording {
    QByteArray bytes;
    QStringList header;  // the lines above the column header
    QStringList rows;    // the lines below it
};

Recording ReadRecording(const QString& path) {
    Recording recording;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return recording;
    recording.bytes = file.readAll();
    QStringList lines = QString::fromUtf8(recording.bytes.mid(3)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    const qsizetype columns = lines.indexOf(QString::fromUtf8(kCsvColumns));
    recording.header = lines.mid(0, columns);
    if (columns >= 0) recording.rows = lines.mid(columns + 1);
    return recording;
}

void ExpectWholeFile(const Recording& recording) {
    EXPECT_TRUE(recording.bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(recording.bytes.endsWith("\r\n"));
    ASSERT_FALSE(recording.rows.isEmpty()) << recording.bytes.toStdString();
    for (const QString& row : recording.rows)
        EXPECT_EQ(row.split(',').size(), kCsvFields) << row.toStdString();
}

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

TEST_F(CliMonitor, RecordsTheWindowsCsvRowForEveryLineShownWhateverEndsTheRun) {
    struct EndCase {
        const char* why;
        QStringList options;
        int signal;  // 0: the run ends by itself
        int exitCode;
    };
    const EndCase cases[] = {
        {"Ctrl-C", {}, SIGINT, 4},
        {"--seconds", {"--seconds", "1"}, 0, 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir dir;
        const QString path = dir.filePath("values.csv");
        const QStringList arguments = QStringList{kPort, "monitor", "--csv", path} + c.options;
        CliResult result;
        if (c.signal != 0) {
            auto process = StartCli(arguments, CliEnvironment(sim_.ConfigHome()));
            const QString read = ReadLines(*process, 5, 20000);
            result = StopCli(*process, c.signal, read);
        } else {
            result = RunCli(arguments, CliEnvironment(sim_.ConfigHome()));
        }
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();

        const Recording recording = ReadRecording(path);
        ExpectWholeFile(recording);
        // The header block as the window writes it for this line and module.
        ASSERT_EQ(recording.header.size(), 9) << recording.bytes.toStdString();
        EXPECT_TRUE(recording.header[0].startsWith("仪表,KVT742"))
            << recording.header[0].toStdString();
        EXPECT_TRUE(recording.header[1].startsWith("固件版本,"));
        const QStringList line = {"通讯端口,COM100", "通讯速率bps,19200", "校验方式,偶校验",
                                  "停止位,1", "从站地址,1"};
        EXPECT_EQ(recording.header.mid(2, 5), line);
        EXPECT_TRUE(recording.header[7].startsWith("开始时间,"));
        EXPECT_EQ(recording.header[8], "");

        // One row per value line shown, with the same values; the grid's
        // markers move to the status column.
        const QStringList shown = result.OutLines().mid(1);
        ASSERT_EQ(recording.rows.size(), shown.size());
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QStringList texts = shown[i].split('\t');
            const QStringList fields = recording.rows[i].split(',');
            ASSERT_EQ(texts.size(), 9);
            EXPECT_EQ(fields[2], texts[1]);
            EXPECT_EQ(fields.mid(3, 3), QStringList({"", "", ""}));
            EXPECT_EQ(fields.mid(6, 4), texts.mid(5, 4));
            EXPECT_EQ(fields[10], "通道2:------ 通道3:+OL 通道4:-OL");
        }
    }
}

// An ssh session dropped (SIGHUP) or a reader that has had enough (`monitor
// | head -1`, SIGPIPE) ends the run as a signal does: 4, with the record,
// the capture and the recording in place.
TEST_F(CliMonitor, AHangUpOrAClosedPipeEndsItWithEveryFileKept) {
    for (const char* end : {"SIGHUP", "head -1"}) {
        SCOPED_TRACE(end);
        QTemporaryDir dir;
        const QString record = dir.filePath("record.csv");
        const QString capture = dir.filePath("capture.pcapng");
        const QString csv = dir.filePath("values.csv");
        const QStringList arguments = {kPort,   "--record", record,  "--capture",
                                       capture, "monitor",  "--csv", csv};
        CliResult result;
        if (std::string(end) == "SIGHUP") {
            auto process = StartCli(arguments, CliEnvironment(sim_.ConfigHome()));
            const QString read = ReadLines(*process, 4, 20000);
            ASSERT_GE(read.count('\n'), 4) << read.toStdString();
            result = StopCli(*process, SIGHUP, read);
        } else {
            QProcess shell;
            shell.setProcessEnvironment(CliEnvironment(sim_.ConfigHome()));
            // bash's exit status is tarvo-cli's: 141 when SIGPIPE killed it.
            shell.start(
                QStringLiteral("/bin/bash"),
                QStringList{"-c", "\"$0\" \"$@\" | head -1; exit ${PIPESTATUS[0]}", CliPath()} +
                    arguments);
            ASSERT_TRUE(shell.waitForFinished(30000));
            result.exitCode = shell.exitCode();
            result.out = QString::fromUtf8(shell.readAllStandardOutput());
            result.err = QString::fromUtf8(shell.readAllStandardError());
        }
        EXPECT_EQ(result.exitCode, 4) << result.err.toStdString();
        ExpectWholeFile(ReadRecording(csv));
        QFile recordFile(record), captureFile(capture);
        ASSERT_TRUE(recordFile.open(QIODevice::ReadOnly));
        ASSERT_TRUE(captureFile.open(QIODevice::ReadOnly));
        // The connection's transactions and some polls, after the header.
        EXPECT_GT(recordFile.readAll().count('\n'), 10);
        EXPECT_GT(captureFile.size(), 2000);
    }
}

// The end of a normal run is no cancel: the poll under way when --seconds
// are up was cut (a 1-byte "CRC 错误" packet in the capture) and counted
// "已取消 1". A module that answers after 30 ms has one under way nearly
// always.
TEST(CliMonitorEnd, TheDeliberateEndCutsNoPollAndCountsNoCancel) {
    SimulatorProcess slow;
    std::string error;
    ASSERT_TRUE(slow.Start({"--delay", "30"}, &error)) << error;
    QTemporaryDir dir;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        const QString record = dir.filePath("run.csv");
        const QString capture = dir.filePath("run.pcapng");
        const CliResult result =
            RunCli({kPort, "--record", record, "--capture", capture, "monitor", "--seconds", "1"},
                   CliEnvironment(slow.ConfigHome()));
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("已取消 0"))) << result.err.toStdString();
        QFile csv(record);
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        EXPECT_FALSE(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("已取消")));
        QFile packets(capture);
        ASSERT_TRUE(packets.open(QIODevice::ReadOnly));
        EXPECT_FALSE(packets.readAll().contains(QStringLiteral("CRC 错误").toUtf8()));
    }
}

TEST_F(CliMonitor, AFileThatCannotBeCreatedEndsItBeforePolling) {
    QTemporaryDir dir;
    for (const QString& path : {dir.filePath("no/such/folder/values.csv"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const CliResult result =
            RunCli({kPort, "monitor", "--csv", path}, CliEnvironment(sim_.ConfigHome()));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(path)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
    for (const auto& request : sim_.ReadRecord()) EXPECT_NE(request.fn, 4);
}

TEST_F(CliMonitor, AWriteFailureEndsItWithExit1AndTheRowsBeforeIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("values.csv");
    // The file may grow to about the header and a few rows; beyond that a
    // write fails as on a full disk (the signal that would kill is ignored).
    constexpr rlim_t kFileLimit = 1024;
    const CliResult result = RunCli({kPort, "monitor", "--seconds", "30", "--csv", path},
                                    CliEnvironment(sim_.ConfigHome()), [] {
                                        const rlimit limit{kFileLimit, kFileLimit};
                                        ::setrlimit(RLIMIT_FSIZE, &limit);
                                        ::signal(SIGXFSZ, SIG_IGN);
                                    });
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_LT(result.seconds, 20.0);
    EXPECT_TRUE(result.err.contains(path)) << result.err.toStdString();
    const Recording recording = ReadRecording(path);
    EXPECT_LE(recording.bytes.size(), qsizetype(kFileLimit));
    ExpectWholeFile(recording);
    // The line whose row failed was shown; its row is not in the file, cut
    // short or whole.
    EXPECT_EQ(recording.rows.size() + 1, result.OutLines().size() - 1);
}

}  // namespace
}  // namespace tarvo::test
