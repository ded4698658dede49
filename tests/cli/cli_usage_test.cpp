// Command lines tarvo-cli refuses: exit code 2, a message, and not one byte
// on the line; and the help and version texts.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "CliRunner.h"

namespace tarvo::test {
namespace {

class CliUsage : public OneModuleSuite {};

struct UsageCase {
    const char* why;
    QStringList arguments;
    QString environmentCode;  // null: TARVO_CODE unset
    const char* message;      // part of what stderr must say
};

// Each case must exit with 2, print nothing on stdout, and say its `message` somewhere in stderr.
// Some refusals depend on data rather than syntax: 99999 is checked against the 1 to 999 range and
// 1234 is found to grant no access level, all before any request reaches the simulated module.
TEST_F(CliUsage, RefusesBadCommandLinesWithoutTouchingThePort) {
    const QString port = QStringLiteral("--port=COM100");
    // Apart from "12x", every case passes `{}` as its code, so TARVO_CODE is unset. That is why
    // "read without a code", which also has no --code, has no code from anywhere.
    const UsageCase cases[] = {
        {"no command", {port}, {}, "没有给出命令"},
        {"unknown command", {port, "frobnicate"}, {}, "未知命令“frobnicate”"},
        {"unknown option", {port, "--frobnicate", "identify"}, {}, "未知选项：--frobnicate"},
        {"option without its value", {port, "identify", "--timeout"}, {}, "--timeout 后面缺少值"},
        {"no port", {"identify"}, {}, "需要 --port"},
        {"port neither COMn nor a path", {"--port", "ttyUSB0", "identify"}, {}, "--port"},
        {"parity", {port, "--parity", "mark", "identify"}, {}, "--parity"},
        {"stop bits", {port, "--stop", "3", "identify"}, {}, "--stop"},
        {"address 0", {port, "--address", "0", "identify"}, {}, "--address"},
        {"address 248", {port, "--address", "248", "identify"}, {}, "--address"},
        {"baud not a number", {port, "--baud", "fast", "identify"}, {}, "--baud"},
        {"time-out", {port, "--timeout", "0", "identify"}, {}, "--timeout"},
        {"retries", {port, "--retries", "11", "identify"}, {}, "--retries"},
        {"identify takes no argument", {port, "identify", "extra"}, {}, "用法"},
        {"option of another command", {port, "--dry-run", "identify"}, {}, "--dry-run"},
        {"seconds not positive", {port, "monitor", "--seconds", "0"}, {}, "--seconds"},
        {"recording for another command", {port, "identify", "--csv", "x.csv"}, {}, "--csv"},
        {"recording without a file name", {port, "monitor", "--csv="}, {}, "--csv"},
        {"write without a value", {port, "--code", "4004", "write", "输入1/LB"}, {}, "PARAM=VALUE"},
        {"save without a file", {port, "--code", "4004", "save"}, {}, "用法"},
        {"read without a code", {port, "read", "1036"}, {}, "访问密码"},
        {"a code that grants no level",
         {port, "--code", "1234", "read", "1036"},
         {},
         "不对应任何访问级别"},
        {"a value out of range",
         {port, "--code", "4004", "write", "输入1/LB=99999"},
         {},
         "值99999超出范围（1到999）"},
        {"code not a number", {port, "--code", "abc", "read", "1036"}, {}, "--code"},
        {"code from the environment not a number", {port, "read", "1036"}, "12x", "TARVO_CODE"},
        {"no such parameter", {port, "--code", "4004", "read", "输入1/XYZ"}, {}, "XYZ"},
        {"odd address", {port, "--code", "4004", "read", "1037"}, {}, "1037"},
        {"short code on every input page", {port, "--code", "4004", "read", "IT"}, {}, "PAGE/ROW"},
        {"a port and a gateway", {port, "--tcp", "127.0.0.1:4001", "identify"}, {}, "只能给出一个"},
        {"gateway port out of range", {"--tcp", "127.0.0.1:65536", "identify"}, {}, "65535"},
        {"gateway port missing", {"--modbus-tcp", "127.0.0.1", "identify"}, {}, "缺少TCP端口"},
        {"IPv6 without brackets", {"--tcp", "::1:4001", "identify"}, {}, "方括号"},
        {"gateway host with a space", {"--tcp", "my gateway:4001", "identify"}, {}, "空格"},
        {"gateway host empty", {"--modbus-tcp", ":502", "identify"}, {}, "主机名"},
        {"assign with nothing to do",
         {port, "--code", "4004", "assign", "--from", "1"},
         {},
         "--rate"},
        {"a rate the module lacks",
         {port, "--code", "4004", "assign", "--from", "1", "--rate", "14400"},
         {},
         "--rate"},
        {"a name pattern's unknown word",
         {port, "--code", "4004", "save", "{adress}.json"},
         {},
         "{adress}"},
        {"several modules into one file",
         {port, "--code", "4004", "--address", "1-2", "report", "{date}.html"},
         {},
         "同一个文件"},
    };
    // SCOPED_TRACE attaches `why` to every failure inside this iteration, so a failing row of the
    // table can be told apart from the others.
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.why);
        const CliResult result =
            RunCli(c.arguments, CliEnvironment(sim_->ConfigHome(), c.environmentCode));
        // Printing stderr on a wrong exit code shows which message the program gave instead.
        EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
    }
    // Checked once after all cases. A request sent by any case fails the test, but this check
    // cannot tell which case sent it.
    EXPECT_TRUE(sim_->ReadRecord().empty());
}

// A refused command line speaks the language asked for, and with --json is
// the one JSON document a script reads (in the catalogue's Chinese).
TEST_F(CliUsage, RefusalsFollowTheLanguageAndJson) {
    // An unknown command is used because its refusal has a known text in both languages.
    const QStringList wrong = {"--port=COM100", "frobnicate"};
    // `--lang en` comes before the port and command, so it must already govern the refusal of a
    // command found later on the line.
    const CliResult english =
        RunCli(QStringList{"--lang", "en"} + wrong, CliEnvironment(sim_->ConfigHome()));
    EXPECT_EQ(english.exitCode, 2);
    EXPECT_TRUE(english.err.contains("unknown command \"frobnicate\""))
        << english.err.toStdString();
    EXPECT_TRUE(english.out.isEmpty());
    // The expected error is the same Chinese string for both languages. If stdout is not JSON,
    // fromJson yields an empty object and `exit` reads as 0, so the next check fails and prints
    // what was written.
    for (const QString& lang : {QStringLiteral("en"), QStringLiteral("zh")}) {
        const CliResult json = RunCli(QStringList{"--lang", lang, "--json"} + wrong,
                                      CliEnvironment(sim_->ConfigHome()));
        EXPECT_EQ(json.exitCode, 2);
        const QJsonObject document = QJsonDocument::fromJson(json.out.toUtf8()).object();
        EXPECT_EQ(document["exit"].toInt(), 2) << json.out.toStdString();
        EXPECT_EQ(document["error"].toString(), "未知命令“frobnicate”");
    }
    EXPECT_TRUE(sim_->ReadRecord().empty());
}

// The help text is checked only for substrings, so its layout and wording around these markers may
// change freely.
TEST_F(CliUsage, HelpListsEveryCommandAndTheExitCodes) {
    const CliResult help = RunCli({"--help"}, CliEnvironment(sim_->ConfigHome()));
    EXPECT_EQ(help.exitCode, 0);
    for (const char* text : {"scan", "identify", "read [PARAM", "write PARAM=VALUE", "save FILE",
                             "diff FILE", "restore FILE", "monitor", "--csv FILE", "report FILE",
                             "--port", "--code", "TARVO_CODE", "--json", "--verbose", "Exit codes"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(text))) << text;
    const CliResult version = RunCli({"--version"}, CliEnvironment(sim_->ConfigHome()));
    EXPECT_EQ(version.exitCode, 0);
    // Only the prefix is fixed; the version number that follows is left unchecked.
    EXPECT_TRUE(version.out.startsWith("tarvo-cli ")) << version.out.toStdString();
    // Neither --help nor --version may send anything to the port.
    EXPECT_TRUE(sim_->ReadRecord().empty());
}

// The man page is written by hand from the help text; this keeps the two from
// drifting apart.
TEST_F(CliUsage, ManPageCoversEveryOptionAndCommandOfTheHelp) {
    // The path is the string that the TARVO_MAN_PAGE macro expands to. The test fails outright if
    // that file cannot be opened.
    QFile page(QStringLiteral(TARVO_MAN_PAGE));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // roff writes a dash in an option as "\-".
    const QString man = QString::fromUtf8(page.readAll()).replace(QStringLiteral("\\-"), "-");
    const QString help = RunCli({"--help"}, CliEnvironment(sim_->ConfigHome())).out;
    // This matches "--" and then at least two lowercase letters or dashes. For "--port=COM100" it
    // yields "--port"; the "=" and digits stop the match.
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]+"));
    int options = 0;
    for (const auto& match : option.globalMatch(help)) {
        EXPECT_TRUE(man.contains(match.captured())) << match.captured().toStdString();
        ++options;
    }
    // A floor on the count keeps an empty or truncated help text from passing because there is
    // nothing to compare.
    EXPECT_GE(options, 12);
    // Only lines that start with exactly two spaces and a lowercase word count as commands. A
    // third space or a leading "--" stops the match, so for "  scan ..." the capture is "scan".
    static const QRegularExpression command(QStringLiteral("^  ([a-z]+)\\b"),
                                            QRegularExpression::MultilineOption);
    int commands = 0;
    for (const auto& match : command.globalMatch(help)) {
        // In the man page, each command must appear in bold as ".B name"; finding the word in
        // running text is not enough.
        EXPECT_TRUE(man.contains(".B " + match.captured(1))) << match.captured(1).toStdString();
        ++commands;
    }
    // As with the options, at least three commands must be found for the comparison to mean
    // anything.
    EXPECT_GE(commands, 3);
}

}  // namespace
}  // namespace tarvo::test
