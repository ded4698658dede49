// tarvo-max started as a user would from a terminal: --help and --version
// answer without a display (the help in the environment's language), and a missing or unreachable
// display is one clear line and exit code 1, never Qt's abort.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct Outcome {
    int exitCode = -1;
    bool crashed = false;
    QString out, err;
};

// Runs the program with only the variables given (plus PATH and HOME), so
// that the tester's own DISPLAY never leaks in.
Outcome Start(const QStringList& args, const QStringList& variables, int waitMs = 20000) {
    QTemporaryDir home;
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    for (const QString& v : variables) env.insert(v.section('=', 0, 0), v.section('=', 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARVO_MAX_EXE), args);
    Outcome r;
    if (!p.waitForFinished(waitMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(CommandLine, HelpAndVersionNeedNoDisplay) {
    struct Case {
        QStringList args;
        QStringList env;
        QString stdoutStart;
    } cases[] = {
        {{"--version"}, {}, "tarvo-max 1.0\n"},
        {{"-v"}, {}, "tarvo-max 1.0\n"},
        {{"--help"}, {}, QStringLiteral("用法：tarvo-max")},
        {{"-h"}, {}, QStringLiteral("用法：tarvo-max")},
        // Never touches the display, even one that is set but unreachable.
        {{"--help"}, {"DISPLAY=:987"}, QStringLiteral("用法：tarvo-max")},
        // In the environment's language, as the window on its first start.
        {{"--help"}, {"LANG=en_US.UTF-8"}, QStringLiteral("Usage: tarvo-max [options]\n")},
        {{"--help"}, {"LANG=zh_CN.UTF-8"}, QStringLiteral("用法：tarvo-max")},
        {{"-platform", "xcb", "--version"}, {}, "tarvo-max 1.0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.args + c.env).join(' ').toStdString());
        const Outcome r = Start(c.args, c.env);
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.startsWith(c.stdoutStart)) << r.out.toStdString();
        EXPECT_EQ(r.err, QString());
    }
}

TEST(CommandLine, HelpNamesTheSettingsFileOfThisCopy) {
    // Outcome from its build folder the program is a portable copy: the settings
    // file is beside it.
    const Outcome r = Start({"--help"}, {});
    EXPECT_TRUE(r.out.contains(QStringLiteral(TARVO_MAX_EXE ".ini"))) << r.out.toStdString();
}

TEST(CommandLine, WithoutADisplayOneLineAndExitCodeOne) {
    const QString line = QStringLiteral("no display: set DISPLAY or use xvfb-run\n");
    struct Case {
        QStringList args;
        QStringList env;
    } cases[] = {
        {{}, {}},
        {{}, {"QT_QPA_PLATFORM=xcb"}},
        {{}, {"QT_QPA_PLATFORM=wayland"}},
        {{"-platform", "xcb"}, {"WAYLAND_DISPLAY=wayland-0"}},
        // Set, but nothing listens there: Qt's own start-up fails.
        {{}, {"DISPLAY=:987"}},
        {{}, {"DISPLAY=:987", "QT_QPA_PLATFORM=xcb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.args + c.env).join(' ').toStdString());
        const Outcome r = Start(c.args, c.env);
        EXPECT_FALSE(r.crashed) << "ended by a signal";
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, line);
        EXPECT_EQ(r.out, QString());
    }
}

TEST(CommandLine, APlatformWithoutDisplayStillStartsTheWindow) {
    QTemporaryDir home;
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARVO_MAX_EXE), {});
    ASSERT_TRUE(p.waitForStarted());
    // Still running after a second: the window is up and waiting.
    EXPECT_FALSE(p.waitForFinished(1000)) << p.readAllStandardError().toStdString();
    p.terminate();
    if (!p.waitForFinished(5000)) p.kill();
    p.waitForFinished();
}

}  // namespace
