// tarvo-cli in English and Chinese: --lang, else the locale variables as for
// the window's first start; the human-readable output in the language in
// force, while JSON documents, exit codes and saved files do not depend on it.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "CliRunner.h"
#include "module/ConfigCompare.h"
#include "module/ConfigFile.h"

namespace tarvo::test {
namespace {

const QString kPort = QStringLiteral("--port=COM100");

bool HasChinese(const QString& text) {
    static const QRegularExpression chinese(
        QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(chinese);
}

class CliLanguage : public OneModuleSuite {
  protected:
    // The simulator's line and the access code, with LANG set to `lang`.
    static QProcessEnvironment Environment(const QString& lang) {
        QProcessEnvironment environment = CliEnvironment(sim_->ConfigHome(), "4004");
        environment.insert(QStringLiteral("LANG"), lang);
        return environment;
    }
};

// A parameter's Chinese and English names, and a module address nobody
// answers at (the master's time-out text).
const QStringList kReadIt = {kPort, "read", "输入1/IT"};
const QStringList kSilent = {kPort, "--address", "7", "--timeout",
                             "50",  "--retries", "0", "identify"};
const QStringList kNoPort = {"--port", "COM99", "identify"};

struct LanguageCase {
    const char* why;
    QStringList arguments;
    QString lang;  // LANG
    int exitCode;
    QString expected;  // part of stdout + stderr
    bool english;      // then no Chinese at all
};

TEST_F(CliLanguage, OutputAndMessagesFollowLangOrTheLocale) {
    const LanguageCase cases[] = {
        {"help", QStringList{"--lang", "en", "--help"}, "C.UTF-8", 0, "(Input 1/IT, Input 1/",
         true},
        {"help", QStringList{"--lang", "zh", "--help"}, "C.UTF-8", 0, "(输入1/IT, 输入1/", false},
        {"identify", QStringList{"--lang=en", kPort, "identify"}, "C.UTF-8", 0,
         "pages: Input 1 Input 2", true},
        {"identify", QStringList{"--lang=zh", kPort, "identify"}, "C.UTF-8", 0,
         "pages: 输入1 输入2", false},
        // A page and a row are found by their names in either language.
        {"read", QStringList{"--lang", "en"} + kReadIt, "C.UTF-8", 0,
         "Input 1/Input signal type--IT\t1036\t", true},
        {"read", QStringList{"--lang", "zh", kPort, "read", "Input 1/Input signal type"}, "C.UTF-8",
         0, "输入1/输入信号类型--IT\t1036\t", false},
        {"no port", QStringList{"--lang", "en"} + kNoPort, "C.UTF-8", 1,
         "The port cannot be opened! COM99 does not exist", true},
        {"no port", QStringList{"--lang", "zh"} + kNoPort, "C.UTF-8", 1,
         "此串口无法打开！COM99 不存在", false},
        {"silent", QStringList{"--lang", "en"} + kSilent, "C.UTF-8", 1, "Reply timeout", true},
        {"silent", QStringList{"--lang", "zh"} + kSilent, "C.UTF-8", 1, "仪表应答超时", false},
        // Without --lang the locale decides; --lang overrides it.
        {"locale", kNoPort, "en_US.UTF-8", 1, "The port cannot be opened!", true},
        {"locale", kNoPort, "zh_CN.UTF-8", 1, "此串口无法打开！", false},
        {"locale", QStringList{"--lang", "zh"} + kNoPort, "en_US.UTF-8", 1, "此串口无法打开！",
         false},
        {"locale", QStringList{"--lang=EN"} + kNoPort, "zh_CN.UTF-8", 1,
         "The port cannot be opened!", true},
        {"bad --lang", QStringList{"--lang", "fr"} + kNoPort, "en_US.UTF-8", 2,
         "--lang: \"fr\" is not en or zh", true},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ": " + c.arguments.join(' ').toStdString() +
                     " LANG=" + c.lang.toStdString());
        const size_t before = sim_->ReadRecord().size();
        const CliResult result = RunCli(c.arguments, Environment(c.lang));
        const QString all = result.out + result.err;
        EXPECT_EQ(result.exitCode, c.exitCode) << all.toStdString();
        EXPECT_TRUE(all.contains(c.expected)) << all.toStdString();
        if (c.english) EXPECT_FALSE(HasChinese(all)) << all.toStdString();
        if (c.exitCode == 2) EXPECT_EQ(sim_->ReadRecord().size(), before);
    }
}

// The help's example of a write is one the command takes, in each language
// (it once named an option text no row has).
TEST_F(CliLanguage, TheHelpsWriteExampleWorks) {
    static const QRegularExpression example(QStringLiteral("\\(e\\.g\\. ([^()]+=[^()]+)\\)"));
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        const QString help = RunCli({"--lang", language, "--help"}, Environment("C.UTF-8")).out;
        const QRegularExpressionMatch match = example.match(help);
        ASSERT_TRUE(match.hasMatch()) << help.toStdString();
        const CliResult write =
            RunCli({"--lang", language, kPort, "write", match.captured(1)}, Environment("C.UTF-8"));
        EXPECT_EQ(write.exitCode, 0) << match.captured(1).toStdString() << write.err.toStdString();
    }
}

TEST_F(CliLanguage, JsonIsTheSameInBothLanguages) {
    for (const QStringList& command :
         {QStringList{kPort, "identify"}, kReadIt + QStringList{"530"}, kNoPort, kSilent}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const CliResult english =
            RunCli(QStringList{"--lang", "en", "--json"} + command, Environment("C.UTF-8"));
        const CliResult chinese =
            RunCli(QStringList{"--json"} + command, Environment("zh_CN.UTF-8"));
        EXPECT_EQ(english.exitCode, chinese.exitCode);
        EXPECT_FALSE(english.out.isEmpty());
        EXPECT_EQ(english.out.toStdString(), chinese.out.toStdString());
    }
}

TEST_F(CliLanguage, FilesSavedInEitherLanguageCompareEqual) {
    QTemporaryDir dir;
    const QString english = dir.filePath("en.tarvo.json");
    const QString chinese = dir.filePath("zh.tarvo.json");
    ASSERT_EQ(RunCli({"--lang", "en", kPort, "save", english}, Environment("C.UTF-8")).exitCode, 0);
    ASSERT_EQ(RunCli({"--lang", "zh", kPort, "save", chinese}, Environment("C.UTF-8")).exitCode, 0);
    ConfigSnapshot a, b;
    ConfigFileError error;
    ASSERT_EQ(ReadConfigFile(english, &a, &error), kConfigOk);
    ASSERT_EQ(ReadConfigFile(chinese, &b, &error), kConfigOk);
    EXPECT_TRUE(CompareConfigs(a, b).empty());
    // The module compared with the other language's file.
    EXPECT_EQ(RunCli({"--lang", "zh", kPort, "diff", english}, Environment("C.UTF-8")).exitCode, 0);
    EXPECT_EQ(RunCli({"--lang", "en", kPort, "diff", chinese}, Environment("C.UTF-8")).exitCode, 0);
}

}  // namespace
}  // namespace tarvo::test
