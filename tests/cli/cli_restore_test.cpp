// restore's outcomes as a production script sees them: a restore that left
// values of the file unapplied has an exit code of its own, --json prints one
// document whatever ends the run, the question takes a yes in either language
// and Ctrl-C at it is a cancel, and what is named is named by the catalogue
// in the language in force.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>
#include <set>

#include "CliRunner.h"

namespace tarvo::test {
namespace {

const QString kPort = QStringLiteral("--port=COM100");
const QString kCode = QStringLiteral("4004");

// The one JSON document stdout must hold; empty when it holds anything else.
QJsonObject OneDocument(const QString& out) {
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    if (lines.size() != 1) return {};
    return QJsonDocument::fromJson(lines.front().toUtf8()).object();
}

class CliRestore : public ::testing::Test {
  protected:
    // Saves the module that `source` options describe into `name`, with
    // `language`'s names.
    QString SaveSource(const std::vector<std::string>& source, const QString& name,
                       const QString& language = QStringLiteral("zh")) {
        const QString file = dir_.filePath(name);
        SimulatorProcess sim;
        std::string error;
        EXPECT_TRUE(sim.Start(source, &error)) << error;
        const CliResult saved = RunCli({"--lang", language, kPort, "save", file},
                                       CliEnvironment(sim.ConfigHome(), kCode));
        EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
        return file;
    }
    void Start(const std::vector<std::string>& arguments = {}) {
        std::string error;
        ASSERT_TRUE(sim_.Start(arguments, &error)) << error;
    }
    CliResult Run(const QStringList& arguments, const QString& code = kCode) {
        return RunCli(QStringList{kPort} + arguments, CliEnvironment(sim_.ConfigHome(), code));
    }

    QTemporaryDir dir_;
    SimulatorProcess sim_;
};

struct PartialCase {
    const char* why;
    std::vector<std::string> source;  // the file's module
    QString code;
    QStringList options;
    int exitCode;
    std::set<int> written;  // parameter registers
};

// 530 零点修正--IA of 输入2 (level 1); 523 小信号切除系数--CU of 输入1 takes 0 to
// 0.25; 21 通讯协议--PRO of 通讯 needs level 4; 4097 标定20mA--mAH of 标定1 is
// calibration data.
TEST_F(CliRestore, ValuesLeftUnappliedEndItWithExit6AndSkipsByDesignDoNot) {
    const PartialCase cases[] = {
        {"a value out of range", {"--set", "530=3.5", "--set", "523=1.25"}, kCode, {}, 6, {1060}},
        {"a row above the access level",
         {"--set", "530=3.5", "--set", "21=0"},
         "1001",
         {},
         6,
         {1060}},
        {"calibration not asked for",
         {"--set", "530=3.5", "--set", "4097=25000"},
         kCode,
         {},
         0,
         {1060}},
        {"calibration asked for",
         {"--set", "4097=25000"},
         kCode,
         {"--with-calibration"},
         0,
         {8194}},
    };
    for (const PartialCase& c : cases) {
        SCOPED_TRACE(c.why);
        const QString file = SaveSource(c.source, "source.tarvo.json");
        SimulatorProcess sim;
        std::string error;
        ASSERT_TRUE(sim.Start({}, &error)) << error;
        const auto run = [&](const QStringList& arguments) {
            return RunCli(QStringList{kPort} + arguments, CliEnvironment(sim.ConfigHome(), c.code));
        };
        const CliResult restored = run(QStringList{"restore", file, "--yes"} + c.options);
        EXPECT_EQ(restored.exitCode, c.exitCode)
            << restored.out.toStdString() << restored.err.toStdString();
        EXPECT_EQ(ParamWrites(sim), c.written);
        EXPECT_EQ(restored.err.contains("部分未恢复"), c.exitCode == 6)
            << restored.err.toStdString();
        // As a script reads it: one document, the error inside.
        const CliResult json = run(QStringList{"--json", "restore", file, "--yes"} + c.options);
        const QJsonObject document = OneDocument(json.out);
        ASSERT_FALSE(document.isEmpty()) << json.out.toStdString();
        EXPECT_EQ(json.exitCode, c.exitCode);
        EXPECT_EQ(document["exit"].toInt(), c.exitCode == 6 ? 6 : 0);
        EXPECT_EQ(document.contains("error"), c.exitCode == 6);
    }
}

// A write the module refuses, a cancel and a no: each still one document.
TEST_F(CliRestore, JsonIsOneDocumentWhateverEndsIt) {
    const QString file = SaveSource({"--set", "530=3.5", "--set", "524=9"}, "source.tarvo.json");
    // 524 数字滤波常数--LB is register 1048: the module refuses its write, the
    // third request to touch it (after the reads of its status and value).
    Start({"--exception", "1048:3", "--exception-skip", "2", "--exception-times", "1"});
    const CliResult refused = Run({"--json", "restore", file, "--yes"});
    EXPECT_EQ(refused.exitCode, 1);
    const QJsonObject document = OneDocument(refused.out);
    ASSERT_FALSE(document.isEmpty()) << refused.out.toStdString();
    EXPECT_EQ(document["exit"].toInt(), 1);
    EXPECT_FALSE(document["error"].toString().isEmpty());
    EXPECT_EQ(document["results"].toArray().size(), 2);
    EXPECT_TRUE(document["writes"].isArray());

    Keyboard keyboard;
    ASSERT_TRUE(keyboard.Opened());
    ASSERT_TRUE(keyboard.Type("n\n"));
    const CliResult declined =
        RunCli({kPort, "--json", "restore", file}, CliEnvironment(sim_.ConfigHome(), kCode),
               keyboard.AsStandardInput());
    EXPECT_EQ(declined.exitCode, 5);
    EXPECT_EQ(OneDocument(declined.out)["exit"].toInt(), 5) << declined.out.toStdString();
}

// The answer at restore's question: a yes in either language writes; Ctrl-C
// there cancels (4), it is no "no" (5).
TEST_F(CliRestore, TheQuestionTakesYesInEitherLanguageAndCtrlCCancels) {
    const QString file = SaveSource({"--set", "530=3.5"}, "source.tarvo.json");
    for (const char* yes : {"是\n", "YES\n", "确定\n"}) {
        SCOPED_TRACE(yes);
        SimulatorProcess sim;
        std::string error;
        ASSERT_TRUE(sim.Start({}, &error)) << error;
        Keyboard keyboard;
        ASSERT_TRUE(keyboard.Type(yes));
        const CliResult result =
            RunCli({kPort, "restore", file}, CliEnvironment(sim.ConfigHome(), kCode),
                   keyboard.AsStandardInput());
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(ParamWrites(sim), std::set<int>{1060});
    }

    Start();
    Keyboard keyboard;
    ASSERT_TRUE(keyboard.Opened());
    auto process = StartCli({kPort, "--json", "restore", file},
                            CliEnvironment(sim_.ConfigHome(), kCode), keyboard.AsStandardInput());
    QString asked;
    QElapsedTimer clock;
    clock.start();
    while (!asked.contains("确认写入") && clock.elapsed() < 20000) {
        process->waitForReadyRead(100);
        asked += QString::fromUtf8(process->readAllStandardError());
    }
    ASSERT_TRUE(asked.contains("确认写入")) << asked.toStdString();
    const CliResult result = StopCli(*process, SIGINT, {});
    EXPECT_EQ(result.exitCode, 4) << result.err.toStdString();
    EXPECT_EQ(OneDocument(result.out)["exit"].toInt(), 4) << result.out.toStdString();
    EXPECT_TRUE(ParamWrites(sim_).empty());
}

// A file saved in one language restored in the other: what was written is
// named in the language in force.
TEST_F(CliRestore, NamesComeFromTheCatalogueInTheLanguageInForce) {
    const QString english = SaveSource({"--set", "530=3.5"}, "en.tarvo.json", "en");
    const QString chinese = SaveSource({"--set", "530=3.5"}, "zh.tarvo.json", "zh");
    struct Case {
        QString file;
        QString language;
        const char* named;
        const char* notNamed;
    };
    const Case cases[] = {
        {english, "zh", "已写入并校验：输入2 / 零点修正--IA", "Input 2"},
        {chinese, "en", "Written and verified: Input 2 / Zero offset--IA", "输入2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        SimulatorProcess sim;
        std::string error;
        ASSERT_TRUE(sim.Start({}, &error)) << error;
        const CliResult result = RunCli({"--lang", c.language, kPort, "restore", c.file, "--yes"},
                                        CliEnvironment(sim.ConfigHome(), kCode));
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(QString::fromUtf8(c.named))) << result.out.toStdString();
        EXPECT_FALSE(result.out.contains(QString::fromUtf8(c.notNamed)))
            << result.out.toStdString();
    }
}

// diff at a lower level: the rows the level does not admit are said to be
// unreadable, in the language in force, not missing from the module.
TEST_F(CliRestore, DiffAtALowerLevelSaysWhichRowsItCannotRead) {
    const QString file = SaveSource({}, "level4.tarvo.json");
    Start();
    const CliResult english =
        RunCli({"--lang", "en", kPort, "diff", file}, CliEnvironment(sim_.ConfigHome(), "1001"));
    EXPECT_EQ(english.exitCode, 3) << english.err.toStdString();
    EXPECT_TRUE(english.out.contains(
        "Communication/Protocol--PRO\t42\t(not readable at this access level)\tMODBUS/RTU"))
        << english.out.toStdString();
    EXPECT_FALSE(english.out.contains("无此参数")) << english.out.toStdString();
    const CliResult chinese =
        RunCli({kPort, "diff", file}, CliEnvironment(sim_.ConfigHome(), "1001"));
    EXPECT_TRUE(chinese.out.contains("（当前权限下不可读）")) << chinese.out.toStdString();
}

}  // namespace
}  // namespace tarvo::test
