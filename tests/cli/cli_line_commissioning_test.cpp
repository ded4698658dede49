// Commissioning a line from the command line: assign with its batch record
// (the CSV and the page beside it telling what the simulator's request
// record shows), a module followed to a new rate with the modules left at
// the old one named, and save / report of several modules by a name
// pattern, refused before any parameter is read when two would get one name.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "CliRunner.h"

namespace tarvo::test {
namespace {

const QString kPort = QStringLiteral("--port=COM100");

QStringList CsvLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

class CliLineCommissioning : public ::testing::Test {
  protected:
    void Start(const std::vector<std::string>& arguments) {
        std::string error;
        ASSERT_TRUE(sim_.Start(arguments, &error)) << error;
    }
    CliResult Run(const QStringList& arguments) {
        return RunCli(arguments, CliEnvironment(sim_.ConfigHome(), "4004"));
    }
    // The address writes (parameter 16, registers 32-33) the simulator
    // took, as "from->to".
    std::vector<std::string> AddressWrites() const {
        std::vector<std::string> writes;
        for (const RecordedRequest& r : WritesOf(sim_.ReadRecord()))
            if (r.start == 32 && !r.modules.empty())
                writes.push_back(std::to_string(r.addr) + "->" + std::to_string(int(r.value)));
        return writes;
    }
    SimulatorProcess sim_;
    QTemporaryDir dir_;
};

TEST_F(CliLineCommissioning, TheBatchRecordSaysWhatTheLineSaw) {
    const struct {
        const char* what;
        std::vector<std::string> line;
        QString to;
        int exit;
        std::vector<std::string> writes;
        // address before, after, written, confirmed, health, success
        QString row;
    } cases[] = {
        {"proven at its target",
         {"--module", "1,off=2"},
         "next-free",
         0,
         {"1->2"},
         "1,2,1,1,2:off,yes"},
        // Answers the identity, the channel count, the key and the write,
        // then never again: written, not confirmed, its channels unread.
        {"lost after the write", {"--module", "1,silent-after=5"}, "9", 1, {"1->9"}, "1,9,1,0,,no"},
        {"refused: the target answers",
         {"--module", "1", "--module", "9"},
         "9",
         1,
         {},
         "1,1,0,0,ok,no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim_.Stop();
        Start(c.line);
        const QString csv = dir_.filePath("run.csv");
        const CliResult result = Run({kPort, "--timeout", "200", "--retries", "1", "assign",
                                      "--from", "1", "--to", c.to, "--batch-record", csv});
        EXPECT_EQ(result.exitCode, c.exit) << result.err.toStdString();
        EXPECT_EQ(AddressWrites(), c.writes);
        const QStringList lines = CsvLines(csv);
        ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[0].startsWith("operation,address_before,address_after,identity"));
        const QStringList f = lines[1].split(',');
        ASSERT_GE(f.size(), 16) << lines[1].toStdString();
        EXPECT_EQ(f[0], "assign");
        EXPECT_EQ(f[3], "KVT742-136 A1 #1");
        EXPECT_EQ(QStringList({f[1], f[2], f[8], f[9], f[11], f[14]}).join(','), c.row)
            << lines[1].toStdString();
        QFile page(dir_.filePath("run.html"));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_TRUE(page.readAll().contains("KVT742-136 A1 #1"));
    }
}

TEST_F(CliLineCommissioning, AModuleFollowedToANewRateAndTheOthersLeftNamed) {
    Start({"--module", "1", "--module", "2", "--module", "3"});
    const CliResult result =
        Run({kPort, "assign", "--from", "1", "--rate", "115200", "--addresses", "2-3"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("115200")) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains("地址2、3的仪表仍在")) << result.err.toStdString();
    // It answers at its new rate.
    const CliResult there =
        RunCli({kPort, "--baud", "115200", "identify"}, CliEnvironment(sim_.ConfigHome()));
    EXPECT_EQ(there.exitCode, 0) << there.err.toStdString();
}

TEST_F(CliLineCommissioning, SaveAndReportTheWholeLineByAPattern) {
    Start({"--module", "1", "--module", "2", "--module", "3,silent"});
    const CliResult saved = Run({kPort, "--timeout", "200", "--retries", "1", "--address", "1-3",
                                 "save", dir_.filePath("cab-{address}-{date}.tarvo.json")});
    EXPECT_EQ(saved.exitCode, 1);  // the silent one said, the others saved
    QStringList files = QDir(dir_.path()).entryList({"cab-*"});
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    EXPECT_TRUE(files[0].startsWith("cab-1-20")) << files[0].toStdString();
    EXPECT_TRUE(files[1].startsWith("cab-2-20")) << files[1].toStdString();
    EXPECT_TRUE(saved.err.contains("地址3") || saved.err.contains("超时"))
        << saved.err.toStdString();

    const CliResult reported =
        Run({kPort, "--address", "1-2", "report", dir_.filePath("{identity}.html")});
    EXPECT_EQ(reported.exitCode, 0) << reported.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir_.filePath("KVT742-136_A1_#1.html")));
    EXPECT_TRUE(QFile::exists(dir_.filePath("KVT742-136_A2_#2.html")));
}

TEST_F(CliLineCommissioning, TwoModulesThatWouldShareANameAreRefusedBeforeAnyRead) {
    Start({"--module", "1,identity=KVT742-136", "--module", "2,identity=KVT742-136"});
    const CliResult result =
        Run({kPort, "--address", "1-2", "save", dir_.filePath("{identity}.tarvo.json")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("地址1和地址2的仪表会写入同一个文件"))
        << result.err.toStdString();
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
    // Only their identities were read: no status query (the key register
    // written) of any parameter.
    EXPECT_TRUE(WritesOf(sim_.ReadRecord()).empty());
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// Writes (not of the key register) the simulator took for `address`.
int ParamWritesTo(const SimulatorProcess& sim, int address) {
    int writes = 0;
    for (const RecordedRequest& r : WritesOf(sim.ReadRecord()))
        writes += r.start != 0 && r.addr == address && !r.modules.empty() ? 1 : 0;
    return writes;
}

TEST_F(CliLineCommissioning, ALineCheckedAndAppliedWithItsBatchRecord) {
    // Module 2 holds another filter constant (数字滤波常数--LB, 1048) than
    // the file saved from module 1.
    Start({"--module", "1", "--module", "2,set=524=7", "--module", "3"});
    const QString golden = dir_.filePath("golden.tarvo.json");
    ASSERT_EQ(Run({kPort, "--address", "1", "save", golden}).exitCode, 0);

    const QString checked = dir_.filePath("check.csv");
    const CliResult check =
        Run({kPort, "--address", "1-3", "diff", golden, "--batch-record", checked});
    EXPECT_EQ(check.exitCode, 3) << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(QStringLiteral("2\t输入1/数字滤波常数--LB\t1048")))
        << check.out.toStdString();
    QStringList rows = CsvLines(checked);
    ASSERT_EQ(rows.size(), 4);
    for (int a = 1; a <= 3; ++a) {
        const QStringList f = rows[a].split(',');
        EXPECT_EQ(f[0], "check");
        EXPECT_EQ(f[1].toInt(), a);
        EXPECT_EQ(f[6], golden);
        EXPECT_EQ(f[7].size(), 64);  // SHA-256 in hex
        EXPECT_EQ(f[10], a == 2 ? "1" : "0") << rows[a].toStdString();
        EXPECT_EQ(f[14], a == 2 ? "no" : "yes") << rows[a].toStdString();
    }
    EXPECT_EQ(ParamWritesTo(sim_, 2), 0);

    const QString applied = dir_.filePath("apply.csv");
    const CliResult apply =
        Run({kPort, "--address", "1-3", "restore", golden, "--yes", "--batch-record", applied});
    EXPECT_EQ(apply.exitCode, 0) << apply.err.toStdString();
    rows = CsvLines(applied);
    ASSERT_EQ(rows.size(), 4);
    for (int a = 1; a <= 3; ++a) {
        SCOPED_TRACE(a);
        const QStringList f = rows[a].split(',');
        // What the row counts is what the module was sent, each read back.
        EXPECT_EQ(f[8].toInt(), ParamWritesTo(sim_, a)) << rows[a].toStdString();
        EXPECT_EQ(f[9], f[8]);
        EXPECT_EQ(f[14], "yes");
    }
    EXPECT_EQ(ParamWritesTo(sim_, 2), 1);
    EXPECT_TRUE(QFile::exists(dir_.filePath("apply.html")));
}

}  // namespace
}  // namespace tarvo::test
