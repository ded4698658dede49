// Writing to a name that is a regular file, a named pipe, a character device,
// a socket or a folder: a file is replaced whole, a pipe and a device are
// written as they are and never replaced, the rest is refused; and a failed
// write is a failure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "files/OutputFile.h"
#include "files/WholeFile.h"
#include "support/SpecialFiles.h"

namespace tarvo::test {
namespace {

mode_t KindOf(const QString& path) {
    return FileKind(QFile::encodeName(path).toStdString());
}

QString Device(const QTemporaryDir& dir, const char* name, unsigned minor) {
    return QString::fromStdString(MemoryDevice(dir.path().toStdString(), name, minor));
}

TEST(OutputFile, ARegularFileIsReplacedWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("module.tarvo.json");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents, longer than the new");
    }
    FileFailure failure;
    ASSERT_TRUE(WriteWholeFile(path, "new", &failure)) << failure.reason;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "new");
    EXPECT_EQ(KindOf(path), mode_t(S_IFREG));
}

TEST(OutputFile, ANamedPipeIsWrittenAsItGoesAndStaysAPipe) {
    QTemporaryDir dir;
    const QString path = dir.filePath("live.pcapng");
    FifoReader reader(path.toStdString());
    ASSERT_TRUE(reader.Made());
    OutputFile file;
    FileFailure failure;
    ASSERT_TRUE(file.Open(path, &failure)) << failure.reason;
    EXPECT_TRUE(file.Streaming());
    ASSERT_TRUE(file.Write("head;"));
    // The reader has it before the file is finished, as a live capture needs.
    EXPECT_TRUE(reader.AwaitBytes(5, 5000));
    ASSERT_TRUE(file.Write("entry;"));
    ASSERT_TRUE(file.Commit(&failure)) << failure.reason;
    reader.Stop();
    EXPECT_EQ(reader.Received(), "head;entry;");
    EXPECT_TRUE(IsFifo(path.toStdString()));
}

TEST(OutputFile, APipeWithoutAReaderFailsUnlessWaitedFor) {
    QTemporaryDir dir;
    const QString path = dir.filePath("nobody-reads");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    FileFailure failure;
    EXPECT_FALSE(WriteWholeFile(path, "lost", &failure));
    EXPECT_EQ(failure.step, FileStep::Create);
    EXPECT_FALSE(failure.reason.empty());
    EXPECT_TRUE(IsFifo(path.toStdString()));

    // Waited for: a reader that comes later gets everything.
    std::unique_ptr<FifoReader> reader;
    int asked = 0;
    OutputOptions options;
    options.keepWaiting = [&] {
        if (++asked == 3) {
            ::unlink(QFile::encodeName(path).constData());
            reader = std::make_unique<FifoReader>(path.toStdString());
        }
        return asked < 100;
    };
    OutputFile file;
    ASSERT_TRUE(file.Open(path, &failure, options)) << failure.reason;
    ASSERT_EQ(asked, 3);
    file.Write("late reader");
    ASSERT_TRUE(file.Commit(&failure));
    reader->Stop();
    EXPECT_EQ(reader->Received(), "late reader");
}

TEST(OutputFile, AFullDeviceIsAFailureAndStaysADevice) {
    QTemporaryDir dir;
    const QString full = Device(dir, "full", 7);
    FileFailure failure;
    EXPECT_FALSE(WriteWholeFile(full, QByteArray(100, 'x'), &failure));
    EXPECT_EQ(failure.step, FileStep::Write);
    EXPECT_TRUE(failure.deviceFull) << failure.reason;
    EXPECT_EQ(KindOf(full), mode_t(S_IFCHR));
    // A device that takes the bytes is written.
    const QString null = Device(dir, "null", 3);
    EXPECT_TRUE(WriteWholeFile(null, "gone", &failure)) << failure.reason;
    EXPECT_EQ(KindOf(null), mode_t(S_IFCHR));
}

TEST(OutputFile, ASocketOrAFolderIsRefusedAndLeftAlone) {
    QTemporaryDir dir;
    const QString socketPath = dir.filePath("s");
    const int listener = BoundSocket(socketPath.toStdString());
    ASSERT_GE(listener, 0);
    for (const QString& path : {socketPath, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const mode_t before = KindOf(path);
        FileFailure failure;
        EXPECT_FALSE(WriteWholeFile(path, "x", &failure));
        EXPECT_EQ(failure.step, FileStep::Refused);
        EXPECT_FALSE(failure.reason.empty());
        EXPECT_EQ(KindOf(path), before);
    }
    ::close(listener);
}

}  // namespace
}  // namespace tarvo::test
