// The configuration commands against the simulated module: read of all,
// write with read-back, save, diff, restore (dry run, confirmation, the writes
// themselves) and the report, with the simulator's record as the oracle.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <set>

#include "CliRunner.h"

namespace tarvo::test {
namespace {

// Every run goes through this port, prepended by Run; the simulator answers as COM100.
const QString kPort = QStringLiteral("--port=COM100");
// Access code given through CliEnvironment; the test below relies on it admitting the calibration
// page 标定1, which code 1001 does not.
const QString kCode = QStringLiteral("4004");

// Each test starts its own simulator with Start before running the tool; Run joins the port, the
// simulator's config home and kCode, and dir_ holds the files a test writes.
class CliConfig : public ::testing::Test {
  protected:
    void Start(const std::vector<std::string>& arguments) {
        // ASSERT_TRUE here returns only from this helper: the failure is recorded, but the test
        // body goes on.
        std::string error;
        ASSERT_TRUE(sim_.Start(arguments, &error)) << error;
    }
    CliResult Run(const QStringList& arguments) {
        return RunCli(QStringList{kPort} + arguments, CliEnvironment(sim_.ConfigHome(), kCode));
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    SimulatorProcess sim_;
};

TEST_F(CliConfig, ReadWithoutParametersListsEveryParameterTheLevelAdmits) {
    Start({});
    // read with no parameter names lists all that the code admits; --json makes the result
    // parseable.
    const CliResult all = Run({"--json", "read"});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    const QJsonArray parameters =
        QJsonDocument::fromJson(all.out.toUtf8()).object()["parameters"].toArray();
    // More than 100 rows show that the full list was read, not a single page.
    ASSERT_GT(parameters.size(), 100);
    // Distinct page names, kept in order of first appearance.
    QStringList pages;
    for (const QJsonValue& p : parameters) {
        const QString page = p.toObject()["page"].toString();
        if (!pages.contains(page)) pages << page;
    }
    EXPECT_TRUE(pages.contains("输入8"));
    EXPECT_TRUE(pages.contains("标定1"));
    // A level-1 code admits fewer parameters and no calibration page.
    const CliResult low =
        RunCli({kPort, "--code", "1001", "read"}, CliEnvironment(sim_.ConfigHome()));
    ASSERT_EQ(low.exitCode, 0) << low.err.toStdString();
    // The plain output is taken to have one line per parameter, so its line count is compared with
    // the JSON count.
    EXPECT_LT(low.OutLines().size(), parameters.size());
    EXPECT_FALSE(low.out.contains("标定1/"));
}

TEST_F(CliConfig, WriteReadsEachValueBackAndARefusedWriteStopsNamingWhatWasWritten) {
    Start({});
    const CliResult written = Run({"write", "输入2/IA=3.5", "输入1/LB=7"});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    // ParamWrites gives register addresses, twice the parameter address: 530 gives 1060 and 524
    // gives 1048.
    EXPECT_EQ(ParamWrites(sim_), (std::set<int>{2 * 530, 2 * 524}));
    const CliResult read = Run({"--json", "read", "输入2/IA", "输入1/LB"});
    // The values come back in the order the names were given, so index 0 is 输入2/IA.
    const QJsonArray values =
        QJsonDocument::fromJson(read.out.toUtf8()).object()["parameters"].toArray();
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0]["value"].toDouble(), 3.5);
    EXPECT_EQ(values[1]["value"].toDouble(), 7.0);
}

// The module's refusal (an exception) is said as one, beside the
// exception's own words ("寄存器数量错误" alone would blame the request).
TEST_F(CliConfig, AWriteTheModuleRefusesSaysSoAndNamesWhatWasWritten) {
    // 输入1/LB's register refuses its second request: the status query of
    // the write goes through, the write itself is refused.
    Start({"--exception", "1048:3", "--exception-skip", "1"});
    // 输入2/IA is written first, 输入1/LB is refused, and 输入3/LB comes after the refusal.
    const CliResult refused = Run({"write", "输入2/IA=3.5", "输入1/LB=7", "输入3/LB=5"});
    // A refusal by the module exits 1, not the usage code 2.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(
        refused.err.contains("写入输入1/数字滤波常数--LB失败：仪表拒绝了写入的值（异常码3："
                             "寄存器数量错误）（已写入：输入2/零点修正--IA）"))
        << refused.err.toStdString();
    // 1048 is present because the record holds the refused write request itself; no other register
    // appears, so nothing was written after the refusal.
    EXPECT_EQ(ParamWrites(sim_), (std::set<int>{2 * 530, 2 * 524}));
}

TEST_F(CliConfig, AValueTheRowCannotTakeIsAUsageErrorBeforeThePort) {
    Start({});
    // A value outside the row's range is named with the range, as restore
    // names it (LB takes 1 to 999).
    const std::pair<QString, QString> cases[] = {
        {"输入1/IT=没有这个选项", "不是此参数的值"},
        {"输入1/LB=1.5", "不是此参数的值"},
        {"输入1/LB", "PARAM=VALUE"},
        {"输入1/LB=99999", "输入1/数字滤波常数--LB：值99999超出范围（1到999），未发送"},
        {"输入1/LB=0", "值0超出范围（1到999）"},
    };
    // Each case is rejected with exit 2 and the expected wording.
    for (const auto& [argument, said] : cases) {
        SCOPED_TRACE(argument.toStdString());
        const CliResult result = Run({"write", argument});
        EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(said)) << result.err.toStdString();
    }
    // An empty record shows that no case opened the port: the checks come before any request.
    EXPECT_TRUE(sim_.ReadRecord().empty());
}

TEST_F(CliConfig, SaveThenDiffFindsExactlyTheParametersChangedSince) {
    Start({});
    const QString file = Path("module.tarvo.json");
    // A diff right after a save finds nothing and exits 0.
    const CliResult saved = Run({"save", file});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(Run({"diff", file}).exitCode, 0);

    ASSERT_EQ(Run({"write", "输入2/IA=3.5", "输入5/LB=9"}).exitCode, 0);
    const CliResult diff = Run({"--json", "diff", file});
    // Exit 3 means differences were found.
    EXPECT_EQ(diff.exitCode, 3) << diff.err.toStdString();
    const QJsonArray differences =
        QJsonDocument::fromJson(diff.out.toUtf8()).object()["differences"].toArray();
    std::set<int> addresses;
    for (const QJsonValue& d : differences) addresses.insert(d.toObject()["address"].toInt());
    // 输入5/LB is parameter 580, register 1160; 输入2/IA is 530, register 1060.
    EXPECT_EQ(addresses, (std::set<int>{2 * 530, 2 * 580}));
}

TEST_F(CliConfig, AFileSavedFromAModuleHoldingValuesOutsideTheirRangeIsReadBack) {
    // 523 小信号切除系数--CU of 输入1 takes 0 to 0.25, 524 数字滤波常数--LB 1 to 999.
    const QString file = Path("module.tarvo.json");
    {
        // The inner scope ends the source simulator before Start brings up the default one.
        SimulatorProcess source;
        std::string error;
        ASSERT_TRUE(source.Start({"--set", "523=1.25", "--set", "524=1000"}, &error)) << error;
        const auto run = [&](const QStringList& arguments) {
            return RunCli(QStringList{kPort} + arguments,
                          CliEnvironment(source.ConfigHome(), kCode));
        };
        ASSERT_EQ(run({"save", file}).exitCode, 0);
        // A file from the same module compares equal and a dry run has nothing to write, even
        // though both values are outside their ranges.
        const CliResult same = run({"diff", file});
        EXPECT_EQ(same.exitCode, 0) << same.err.toStdString();
        const CliResult dry = run({"restore", file, "--dry-run"});
        EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
        EXPECT_TRUE(dry.out.contains("没有需要写入的参数")) << dry.out.toStdString();
    }
    // Onto a module holding the defaults: both differ, neither is written.
    Start({});
    const CliResult diff = Run({"diff", file});
    EXPECT_EQ(diff.exitCode, 3) << diff.err.toStdString();
    // 1.25 in the diff output shows that the saved out-of-range value is printed as it was stored.
    EXPECT_TRUE(diff.out.contains("1.25")) << diff.out.toStdString();
    // Left unapplied: a restore of its own exit code (6), not done.
    const CliResult restored = Run({"restore", file, "--yes"});
    // Exit 6 is only for a restore that left values unapplied.
    EXPECT_EQ(restored.exitCode, 6) << restored.err.toStdString();
    // Skipped rows are tab-separated: action, page/row, register (523 × 2 = 1046, 524 × 2 = 1048),
    // then the reason with the range.
    for (const char* line : {"跳过\t输入1/小信号切除系数--CU\t1046\t值1.25超出范围（0到0.25）",
                             "跳过\t输入1/数字滤波常数--LB\t1048\t值1000超出范围（1到999）"})
        EXPECT_TRUE(restored.out.contains(QString::fromUtf8(line))) << restored.out.toStdString();
    EXPECT_TRUE(ParamWrites(sim_).empty());
}

TEST_F(CliConfig, RestoreWritesExactlyTheDifferingWritableParametersAndDryRunWritesNone) {
    const QString file = Path("source.tarvo.json");
    {
        SimulatorProcess source;
        std::string error;
        // The source differs from the defaults at 530 and 524, so a restore should write exactly
        // those two.
        ASSERT_TRUE(source.Start({"--set", "530=3.5", "--set", "524=9"}, &error)) << error;
        ASSERT_EQ(
            RunCli({kPort, "save", file}, CliEnvironment(source.ConfigHome(), kCode)).exitCode, 0);
    }
    Start({});
    const CliResult dry = Run({"restore", file, "--dry-run"});
    ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains("输入1/零点修正--IA") || dry.out.contains("输入2/零点修正--IA"))
        << dry.out.toStdString();
    // The dry run lists the change but sends no write.
    EXPECT_TRUE(ParamWrites(sim_).empty());

    const CliResult restored = Run({"restore", file, "--yes"});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    // Only the two differing registers are written; a diff afterwards exits 0.
    EXPECT_EQ(ParamWrites(sim_), (std::set<int>{2 * 530, 2 * 524}));
    EXPECT_EQ(Run({"diff", file}).exitCode, 0);
}

// A declined restore is neither done (a script must not carry on as if the
// module were restored) nor a module or line error: it has a code of its own.
TEST_F(CliConfig, DecliningTheRestoreQuestionWritesNothingAndExits5) {
    const QString file = Path("source.tarvo.json");
    {
        SimulatorProcess source;
        std::string error;
        // Only 530 differs, so the question asks about one parameter.
        ASSERT_TRUE(source.Start({"--set", "530=3.5"}, &error)) << error;
        ASSERT_EQ(
            RunCli({kPort, "save", file}, CliEnvironment(source.ConfigHome(), kCode)).exitCode, 0);
    }
    Start({});
    // The question is asked only on a terminal: a pty stands in for it,
    // with the answer typed ahead.
    Keyboard keyboard;
    ASSERT_TRUE(keyboard.Opened());
    ASSERT_TRUE(keyboard.Type("n\n"));
    const CliResult result =
        RunCli({kPort, "restore", file}, CliEnvironment(sim_.ConfigHome(), kCode),
               keyboard.AsStandardInput());
    // Exit 5 marks a declined restore, apart from exit 0 and the error codes.
    EXPECT_EQ(result.exitCode, 5) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("确认写入1个参数？")) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("没有写入任何参数")) << result.err.toStdString();
    EXPECT_TRUE(ParamWrites(sim_).empty());
}

TEST_F(CliConfig, RestoreRefusesWithoutYesOffATerminalAndABadFileSendsNothing) {
    Start({});
    const QString bad = Path("bad.tarvo.json");
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The JSON is cut off mid-array, so it cannot be parsed.
    out.write("{\"format\": 1, \"parameters\": [");
    out.close();
    const CliResult noYes = Run({"restore", bad});
    // Without --yes and without a terminal the restore stops with usage code 2, and the damaged
    // file is never reported.
    EXPECT_EQ(noYes.exitCode, 2);
    EXPECT_TRUE(noYes.err.contains("--yes")) << noYes.err.toStdString();
    const CliResult damaged = Run({"restore", bad, "--yes"});
    // With --yes the damaged file is read and fails with exit 1, naming its path.
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.contains(bad)) << damaged.err.toStdString();
    const CliResult missing = Run({"diff", Path("none.tarvo.json")});
    // A diff against a file that does not exist also exits 1.
    EXPECT_EQ(missing.exitCode, 1);
    // None of the three runs sent a request to the module.
    EXPECT_TRUE(sim_.ReadRecord().empty());
}

TEST_F(CliConfig, ReportWritesAnHtmlPageWithTheModuleAndItsParameters) {
    Start({});
    const QString file = Path("report.html");
    const CliResult result = Run({"report", file});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QFile html(file);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    // The page must hold the model name, a parameter name and a cold-junction entry, and producing
    // it writes no parameter.
    EXPECT_TRUE(text.contains("<html", Qt::CaseInsensitive));
    EXPECT_TRUE(text.contains("KVT742-136"));
    EXPECT_TRUE(text.contains("输入信号类型"));
    EXPECT_TRUE(text.contains("冷端CH1"));
    EXPECT_TRUE(ParamWrites(sim_).empty());
}

}  // namespace
}  // namespace tarvo::test
