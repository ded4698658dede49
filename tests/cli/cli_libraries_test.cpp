// tarvo-cli runs where there is no display: Qt Core only, no GUI or X
// library among what the loader maps.

#include <gtest/gtest.h>

#include <QProcess>

#include "CliRunner.h"

namespace tarvo::test {
namespace {

TEST(CliLibraries, LinksQtCoreButNoGuiOrXLibrary) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {CliPath()});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    ASSERT_EQ(ldd.exitCode(), 0);
    const QString libraries = QString::fromUtf8(ldd.readAllStandardOutput());
    EXPECT_TRUE(libraries.contains("libQt6Core")) << libraries.toStdString();
    for (const char* library :
         {"libQt6Gui", "libQt6Widgets", "libX11", "libxcb", "libGL", "libEGL"})
        EXPECT_FALSE(libraries.contains(library)) << library << " in\n" << libraries.toStdString();
}

TEST(CliLibraries, RunsWithoutADisplay) {
    QProcessEnvironment environment = CliEnvironment("/nonexistent");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    const CliResult result = RunCli({"--version"}, environment);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
}

}  // namespace
}  // namespace tarvo::test
