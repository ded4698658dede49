// The files the command line writes, on the real kinds of file a technician
// names: a named pipe read live (a capture into a viewer), a full device, a
// socket, a name that is no UTF-8, one file named for two outputs.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "CliRunner.h"
#include "support/SpecialFiles.h"

namespace tarvo::test {
namespace {

const QString kPort = QStringLiteral("--port=COM100");
const QString kCode = QStringLiteral("4004");

mode_t KindOf(const QString& path) {
    return FileKind(QFile::encodeName(path).toStdString());
}

class CliFiles : public OneModuleSuite {
  protected:
    CliResult Run(const QStringList& arguments) {
        return RunCli(QStringList{kPort} + arguments, CliEnvironment(sim_->ConfigHome(), kCode));
    }
    QTemporaryDir dir_;
};

TEST_F(CliFiles, SaveIntoANamedPipeReachesItsReaderAndLeavesThePipe) {
    const QString pipe = dir_.filePath("module.tarvo.json");
    FifoReader reader(pipe.toStdString());
    ASSERT_TRUE(reader.Made());
    const CliResult saved = Run({"save", pipe});
    EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    reader.Stop();
    EXPECT_TRUE(IsFifo(pipe.toStdString()));
    const std::string received = reader.Received();
    EXPECT_NE(received.find("\"parameters\""), std::string::npos) << received;
}

// A full device is a failure; a socket is no file: neither is replaced.
TEST_F(CliFiles, AFullDeviceOrASocketFailsAndIsLeftAsItWas) {
    const QString full = QString::fromStdString(MemoryDevice(dir_.path().toStdString(), "full", 7));
    const QString socketPath = dir_.filePath("socket");
    const int listener = BoundSocket(socketPath.toStdString());
    ASSERT_GE(listener, 0);
    struct Case {
        QString target;
        QStringList command;
        const char* said;
    };
    const Case cases[] = {
        {full, {"save", full}, "磁盘空间不足或设备不可用"},
        {full, {"report", full}, "磁盘空间不足或设备不可用"},
        {full, {"--record", full, "identify"}, "磁盘空间不足或设备不可用"},
        {socketPath, {"save", socketPath}, "套接字"},
        {socketPath, {"--capture", socketPath, "identify"}, "套接字"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.join(' ').toStdString());
        const mode_t before = KindOf(c.target);
        const CliResult result = Run(c.command);
        EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
        EXPECT_TRUE(result.err.contains(c.target)) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.said))) << result.err.toStdString();
        EXPECT_EQ(KindOf(c.target), before);
    }
    ::close(listener);
}

// A capture into a named pipe is read while the run goes on, as Wireshark
// reads a live capture; what a signal ends is complete.
TEST_F(CliFiles, ACaptureIntoANamedPipeIsReadWhileTheRunGoesOn) {
    const QString pipe = dir_.filePath("live.pcapng");
    FifoReader reader(pipe.toStdString());
    ASSERT_TRUE(reader.Made());
    auto process =
        StartCli({kPort, "--capture", pipe, "monitor"}, CliEnvironment(sim_->ConfigHome(), kCode));
    const QString read = ReadLines(*process, 3, 20000);
    // Beyond the section header (of some hundred bytes): the connection's
    // and the polls' packets, while monitor still runs.
    ASSERT_TRUE(reader.AwaitBytes(2000, 10000)) << reader.Received().size();
    EXPECT_EQ(process->state(), QProcess::Running);
    const CliResult result = StopCli(*process, SIGINT, read);
    EXPECT_EQ(result.exitCode, 4) << result.err.toStdString();
    reader.Stop();
    EXPECT_TRUE(IsFifo(pipe.toStdString()));
    const std::string capture = reader.Received();
    ASSERT_GE(capture.size(), 4u);
    EXPECT_EQ(capture.substr(0, 4), std::string("\x0A\x0D\x0D\x0A", 4));  // section header
}

// Bytes that are no UTF-8 cannot be kept as given: the argument is refused,
// named, and no file is made under another name.
TEST_F(CliFiles, ANameThatIsNoUtf8IsRefusedNamingIt) {
    const size_t before = sim_->ReadRecord().size();
    const QString folder = dir_.path();
    for (const char* name : {"mod\\377.tarvo.json", "mod\\376.tarvo.json"}) {
        SCOPED_TRACE(name);
        // Through the shell: QProcess would pass the name as UTF-8.
        QProcess process;
        process.setProcessEnvironment(CliEnvironment(sim_->ConfigHome(), kCode));
        process.setWorkingDirectory(folder);
        process.start(QStringLiteral("/bin/sh"),
                      {"-c",
                       QStringLiteral("exec \"$0\" --port COM100 save \"$(printf '%1')\"")
                           .arg(QString::fromLatin1(name)),
                       CliPath()});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 2) << err.toStdString();
        EXPECT_TRUE(err.contains("mod\\x")) << err.toStdString();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    }
    EXPECT_EQ(sim_->ReadRecord().size(), before);
}

TEST_F(CliFiles, OneFileForTwoOutputsIsAUsageError) {
    const size_t before = sim_->ReadRecord().size();
    const QString file = dir_.filePath("out");
    const QString same = dir_.path() + QStringLiteral("/./out");
    for (const QStringList& command : {QStringList{"--record", file, "monitor", "--csv", file},
                                       QStringList{"--record", file, "--capture", same, "identify"},
                                       QStringList{"--capture", file, "save", same}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const CliResult result = Run(command);
        EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(file) || result.err.contains(same))
            << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
    EXPECT_EQ(sim_->ReadRecord().size(), before);
}

}  // namespace
}  // namespace tarvo::test
