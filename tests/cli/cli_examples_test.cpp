// Every example of tarvo-cli the README and the man page give, taken from the
// documents as they stand and run against the simulated module (a changed
// example is tested as it is written): each command line, the production
// line script and the -v line shown.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>

#include "CliRunner.h"

namespace tarvo::test {
namespace {

QString ReadText(const char* path) {
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A command as the documents write it: "[VAR=value ...] tarvo-cli ...".
bool IsCommand(const QString& text) {
    static const QRegularExpression command(QStringLiteral("^([A-Z_]+=\\S+ +)*tarvo-cli +\\S"));
    return command.match(text).hasMatch();
}

// The README's commands: lines of its indented blocks and code spans (the
// shell script's lines are run as the script).
QStringList ReadmeCommands(const QString& readme) {
    QStringList commands;
    bool script = false;
    for (const QString& line : readme.split('\n')) {
        if (line.startsWith(QLatin1String("```"))) script = !script;
        if (!script && line.startsWith(QLatin1String("    ")) && IsCommand(line.trimmed()))
            commands << line.trimmed();
    }
    static const QRegularExpression span(QStringLiteral("`([^`]+)`"));
    for (const auto& match : span.globalMatch(readme))
        if (IsCommand(match.captured(1))) commands << match.captured(1);
    return commands;
}

// The man page's EXAMPLES section, between .nf and .fi.
QStringList ManCommands(const QString& man) {
    QStringList commands;
    const qsizetype section = man.indexOf(QLatin1String(".SH EXAMPLES"));
    const qsizetype from = man.indexOf(QLatin1String(".nf"), section);
    const qsizetype to = man.indexOf(QLatin1String(".fi"), from);
    if (section < 0 || from < 0 || to < 0) return commands;
    for (QString line : man.mid(from + 3, to - from - 3).split('\n')) {
        line.replace(QLatin1String("\\-"), QLatin1String("-"));
        if (IsCommand(line.trimmed())) commands << line.trimmed();
    }
    return commands;
}

// The sh code block of the README.
QString ReadmeScript(const QString& readme) {
    static const QRegularExpression block(QStringLiteral("```sh\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    return block.match(readme).captured(1);
}

// One example made to run here: the simulated module in place of the port or
// the gateway it names (a port or a gateway only where the example's own
// form is valid, so a wrong form still fails), an hour of monitor cut to a
// second, a redirection left out.
struct Example {
    QString text;
    QStringList arguments;
    QString code;                     // TARVO_CODE=
    std::vector<std::string> module;  // the simulator's options
};

Example Prepare(const QString& text) {
    static const QRegularExpression comOrPath(QStringLiteral("^(COM[0-9]+|/.+)$"));
    static const QRegularExpression hostPort(QStringLiteral("^(\\[[^]]+\\]|[^:]+):[0-9]+$"));
    Example example{text, {}, {}, {}};
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    qsizetype i = 0;
    for (; i < words.size() && words[i] != QLatin1String("tarvo-cli"); ++i)
        if (words[i].startsWith(QLatin1String("TARVO_CODE="))) example.code = words[i].mid(11);
    for (++i; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word == QLatin1String(">")) break;
        example.arguments << word;
        if (i + 1 >= words.size()) continue;
        const QString& next = words[i + 1];
        if (word == QLatin1String("--port") && comOrPath.match(next).hasMatch()) {
            example.arguments << QStringLiteral("COM100");
        } else if ((word == QLatin1String("--tcp") || word == QLatin1String("--modbus-tcp")) &&
                   hostPort.match(next).hasMatch()) {
            example.module = {"--tcp", "0"};
            if (word == QLatin1String("--modbus-tcp")) example.module.push_back("--modbus-tcp");
            example.arguments << QStringLiteral("GATEWAY");
        } else if (word == QLatin1String("--seconds")) {
            // The search of a line's rate and parity takes some seconds.
            const bool search = example.arguments.contains(QLatin1String("--find-line"));
            example.arguments << (search ? QStringLiteral("15") : QStringLiteral("1"));
        } else {
            continue;
        }
        ++i;
    }
    // A monitor of a line hears another master polling a module there.
    if (example.arguments.contains(QLatin1String("monitor-line"))) {
        example.module.insert(example.module.end(), {"--module", "1", "--foreign-master", "50"});
    }
    // A module given its address moves to it, as a module of a line does.
    if (example.arguments.contains(QLatin1String("assign")))
        example.module.insert(example.module.end(), {"--module", "1"});
    // The module answers at the address the example talks to; a list of
    // addresses is a line with a module at each.
    const qsizetype address = example.arguments.indexOf(QLatin1String("--address"));
    if (address < 0 || address + 1 >= example.arguments.size()) return example;
    const QString given = example.arguments[address + 1];
    if (!given.contains(',') && !given.contains('-')) {
        example.module.insert(example.module.end(), {"--address", given.toStdString()});
        return example;
    }
    for (const QString& piece : given.split(',')) {
        const QStringList ends = piece.split('-');
        for (int a = ends.first().toInt(); a <= ends.last().toInt(); ++a)
            example.module.insert(example.module.end(), {"--module", std::to_string(a)});
    }
    return example;
}

class CliExamples : public ::testing::Test {
  protected:
    void SetUp() override {
        readme_ = ReadText(TARVO_README);
        man_ = ReadText(TARVO_MAN_PAGE);
        ASSERT_FALSE(readme_.isEmpty());
        ASSERT_FALSE(man_.isEmpty());
    }
    // The files the examples compare and restore, saved from a module as
    // the simulator starts; a cabinet's from a module of a line (a line's
    // modules start at the factory's 19200 8E1, a lone one at its own).
    void SaveFiles(const QString& folder) {
        const struct {
            std::vector<std::string> module;
            std::vector<const char*> names;
        } sources[] = {{{}, {"module.tarvo.json", "line.tarvo.json"}},
                       {{"--module", "1"}, {"cabinet.tarvo.json"}}};
        for (const auto& source : sources) {
            SimulatorProcess sim;
            std::string error;
            ASSERT_TRUE(sim.Start(source.module, &error)) << error;
            for (const char* name : source.names) {
                const CliResult saved =
                    RunCli({"--port", "COM100", "save", QDir(folder).filePath(name)},
                           CliEnvironment(sim.ConfigHome(), "4004"));
                ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
            }
        }
    }
    QString readme_, man_;
};

TEST_F(CliExamples, EveryCommandOfTheReadmeAndTheManPageRuns) {
    QStringList commands = ReadmeCommands(readme_) + ManCommands(man_);
    ASSERT_GE(commands.size(), 15) << commands.join('\n').toStdString();
    QTemporaryDir folder;
    SaveFiles(folder.path());
    for (const QString& command : commands) {
        SCOPED_TRACE(command.toStdString());
        Example example = Prepare(command);
        SimulatorProcess sim;
        std::string error;
        ASSERT_TRUE(sim.Start(example.module, &error)) << error;
        example.arguments.replaceInStrings(QStringLiteral("GATEWAY"),
                                           QStringLiteral("127.0.0.1:%1").arg(sim.TcpPort()));
        QProcessEnvironment environment = CliEnvironment(sim.ConfigHome(), example.code);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.start(CliPath(), example.arguments);
        process.closeWriteChannel();
        if (example.arguments.contains(QLatin1String("--all-addresses"))) {
            // Every address of every line takes minutes: it has to find the
            // module, then Ctrl-C ends it.
            const QString found = ReadLines(process, 1, 60000);
            EXPECT_TRUE(found.startsWith(QStringLiteral("仪表\t地址1\t"))) << found.toStdString();
            EXPECT_EQ(StopCli(process, SIGINT, found).exitCode, 4);
            continue;
        }
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << example.arguments.join(' ').toStdString() << "\n"
                                         << process.readAllStandardError().toStdString();
    }
}

// The production line's script, with the simulated module as the port and
// one module plugged in before Ctrl-D.
TEST_F(CliExamples, TheProductionLineScriptProgramsAModule) {
    QString script = ReadmeScript(readme_);
    ASSERT_TRUE(script.contains("tarvo-cli")) << script.toStdString();
    static const QRegularExpression port(QStringLiteral("^PORT=.*$"),
                                         QRegularExpression::MultilineOption);
    ASSERT_TRUE(script.contains(port));
    script.replace(port, QStringLiteral("PORT=COM100"));
    QTemporaryDir folder;
    SaveFiles(folder.path());
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({}, &error)) << error;
    QProcessEnvironment environment = CliEnvironment(sim.ConfigHome());
    environment.insert(QStringLiteral("PATH"), QFileInfo(CliPath()).absolutePath() + ':' +
                                                   environment.value(QStringLiteral("PATH")));
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(folder.path());
    shell.start(QStringLiteral("/bin/sh"), {"-c", script});
    shell.write("\n");
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(120000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    const QStringList programmed =
        QDir(folder.filePath("programmed")).entryList({"KVT742-136_*.tarvo.json"});
    EXPECT_EQ(programmed.size(), 1)
        << QDir(folder.filePath("programmed")).entryList().join(' ').toStdString();
}

// The values the documents give as examples (PAGE/ROW=VALUE in a code span
// or in bold), each written as they stand.
TEST_F(CliExamples, EveryValueExampleIsWritten) {
    static const QRegularExpression span(QStringLiteral("`([^`\\s]+/[^`\\s]+=[^`\\s]+)`"));
    static const QRegularExpression bold(
        QStringLiteral("\\\\fB([^\\\\\\s]+/[^\\\\\\s]+=[^\\s]+?)\\\\f"));
    QStringList values;
    for (const auto& match : span.globalMatch(readme_)) values << match.captured(1);
    const QString man = QString(man_).replace(QLatin1String("\\-"), QLatin1String("-"));
    for (const auto& match : bold.globalMatch(man)) values << match.captured(1);
    ASSERT_FALSE(values.isEmpty()) << values.join(' ').toStdString();
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({}, &error)) << error;
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        const CliResult result =
            RunCli({"--port", "COM100", "write", value}, CliEnvironment(sim.ConfigHome(), "4004"));
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    }
}

// The transaction line the documents show for -v is the line -v prints (the
// time and the response time aside).
TEST_F(CliExamples, TheVerboseLineShownIsTheOneVerbosePrints) {
    static const QRegularExpression shown(
        QStringLiteral("[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} (\\S+ \\S+ (\\S+) .+ 成功)\\s+"
                       "[0-9.]+ ms"));
    for (const QString& document : {readme_, QString(man_).replace(QLatin1String("\\-"), "-")}) {
        const QRegularExpressionMatch match = shown.match(document);
        ASSERT_TRUE(match.hasMatch());
        SCOPED_TRACE(match.captured(1).toStdString());
        SimulatorProcess sim;
        std::string error;
        ASSERT_TRUE(sim.Start({}, &error)) << error;
        const CliResult result = RunCli({"--port", "COM100", "-v", "read", match.captured(2)},
                                        CliEnvironment(sim.ConfigHome(), "4004"));
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.err.contains(match.captured(1))) << result.err.toStdString();
    }
}

}  // namespace
}  // namespace tarvo::test
