/*
 * These tests check that the recorder writes a UTF-8 CSV file. It starts with a byte-order mark
 * and uses CRLF line endings. Eight key/value header lines, a blank line and the column headings
 * come first, followed by one row per appended message. A ManualClock moves local and monotonic
 * time together, so the timestamps and elapsed seconds in the expected text are exact. The other
 * tests cover a file that cannot be created, a named pipe, a directory, a write failure forced by
 * a file-size limit, and a process killed mid-recording. The last two run the recorder in a forked
 * child that reports back through a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "measurement/MeasurementRecorder.h"
#include "measurement/MeasurementText.h"
#include "support/SpecialFiles.h"

namespace tarvo {
namespace {

// The identity holds a comma and quotes, and the parity is Chinese text, so CSV escaping and UTF-8
// both show in the file. Two channels give four value columns (two channels and two cold-junction
// columns), and decimals gives their precision in that order: 1, 2, 1, 1.
RecordingHeader TwoChannelHeader() {
    RecordingHeader h;
    h.identity = "KVT742-2, \"lab\" unit";  // a separator and quotes to escape
    h.firmware = 134;
    h.port = "COM100";
    h.baudRate = 19200;
    h.parity = "偶校验";
    h.stopBits = 1;
    h.slave = 3;
    h.labels = MeasurementRowLabels(2);
    h.decimals = {1, 2, 1, 1};
    return h;
}

// The round is fixed at 1, and the validity flag becomes 1 or 0.
MeasurementMessage Message(std::vector<float> values, bool valid = true) {
    return MeasurementMessage{1, std::move(values), valid ? 1u : 0u};
}

// Returns an empty string when the file cannot be opened, so a missing file never equals an
// expected text.
std::string ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// Splits only on CRLF. A trailing piece without CRLF gets "<cut>" appended, so a torn last row can
// never pass for a complete one. For example, "a\r\nb" gives {"a", "b<cut>"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(text.substr(from, end - from));
    if (from < text.size()) lines.push_back(text.substr(from) + "<cut>");
    return lines;
}

// A clock the test moves: local time and the monotonic time together.
struct ManualClock {
    // wall is the local time at monotonic 5000 ms.
    QDateTime wall{QDate(2026, 12, 13), QTime(8, 30, 0, 250)};
    int64_t ms = 5000;
    RecorderClock Clock() {
        // The lambdas capture this, so the ManualClock must outlive any recorder built from it.
        // Local time is wall shifted by ms − 5000, so moving ms moves both clocks.
        return {[this] { return wall.addMSecs(ms - 5000); }, [this] { return ms; }};
    }
};

TEST(MeasurementRecorder, WritesTheHeaderAndOneRowPerMessageExactly) {
    QTemporaryDir dir;
    ManualClock clock;
    MeasurementRecorder recorder(clock.Clock());
    // The name takes the wall time to the second and drops the 250 ms.
    const QString path = dir.filePath(RecordingFileName(clock.wall));
    EXPECT_TRUE(path.endsWith(QStringLiteral("测量记录_20261213_083000.csv")));
    ASSERT_TRUE(recorder.Start(path, TwoChannelHeader())) << recorder.ErrorText().toStdString();

    // Elapsed time counts from Start: after steps of 100, 1150, 100 and 100 ms, the rows show
    // 0.100, 1.250, 1.350 and 1.450. ElapsedSeconds reports the last of these.
    clock.ms += 100;
    EXPECT_TRUE(recorder.Append(Message({23.64f, -1.255f, 21.0f, 20.96f})));
    clock.ms += 1150;
    // A value that exactly equals a marker leaves its cell empty and is named in the status
    // column: 99999 as +OL, −88888 as ------, −99999 as -OL. 20.9 is written normally.
    EXPECT_TRUE(recorder.Append(Message({99999.0f, -88888.0f, -99999.0f, 20.9f})));
    clock.ms += 100;
    // An invalid message writes its time but no values, and puts 通讯中断 in the status column.
    EXPECT_TRUE(recorder.Append(Message({23.6f, 1.0f, 21.0f, 21.0f}, false)));
    clock.ms += 100;
    // A message from before a reconnection with fewer values.
    EXPECT_TRUE(recorder.Append(Message({5.0f})));
    EXPECT_EQ(recorder.Rows(), 4);
    EXPECT_DOUBLE_EQ(recorder.ElapsedSeconds(), 1.45);
    recorder.Stop();
    EXPECT_FALSE(recorder.Recording());
    // Append after Stop returns false without setting an error, so ErrorText stays empty.
    EXPECT_FALSE(recorder.Append(Message({1, 2, 3, 4})));
    EXPECT_TRUE(recorder.ErrorText().isEmpty());

    // Values are rounded to each column's decimals. 23.64 at 1 gives 23.6. −1.255f is stored just
    // below 1.255 in magnitude, so it gives −1.25 at 2. 20.96 at 1 gives 21.0. The one-value
    // message fills only the first column.
    const std::string expected =
        "\xEF\xBB\xBF"
        "仪表,\"KVT742-2, \"\"lab\"\" unit\"\r\n"
        "固件版本,134\r\n"
        "通讯端口,COM100\r\n"
        "通讯速率bps,19200\r\n"
        "校验方式,偶校验\r\n"
        "停止位,1\r\n"
        "从站地址,3\r\n"
        "开始时间,2026-12-13T08:30:00.250\r\n"
        "\r\n"
        "时间,经过秒数,通道1,通道2,冷端CH1,冷端CH8,状态\r\n"
        "2026-12-13T08:30:00.350,0.100,23.6,-1.25,21.0,21.0,\r\n"
        "2026-12-13T08:30:01.500,1.250,,,,20.9,通道1:+OL 通道2:------ 冷端CH1:-OL\r\n"
        "2026-12-13T08:30:01.600,1.350,,,,,通讯中断\r\n"
        "2026-12-13T08:30:01.700,1.450,5.0,,,,\r\n";
    // The comparison is byte for byte, covering the mark, the escaping and every CRLF.
    EXPECT_EQ(ReadFile(path), expected);
}

TEST(MeasurementRecorder, AFileThatCannotBeCreatedIsReported) {
    QTemporaryDir dir;
    MeasurementRecorder recorder;
    // The missing folder is not created, and Start fails.
    EXPECT_FALSE(recorder.Start(dir.filePath("no/such/folder/x.csv"), TwoChannelHeader()));
    EXPECT_FALSE(recorder.Recording());
    EXPECT_TRUE(recorder.ErrorText().startsWith(QStringLiteral("无法创建记录文件：")))
        << recorder.ErrorText().toStdString();
}

// A recording into a named pipe (read live by another program) reaches its
// reader row by row and leaves the pipe a pipe; a folder is refused.
TEST(MeasurementRecorder, ANamedPipeIsRecordedIntoAsItIsAndAFolderRefused) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("live.csv");
    // FifoReader makes the named pipe and reads it on its own, so opening it for writing does not
    // block.
    test::FifoReader reader(pipe.toStdString());
    ASSERT_TRUE(reader.Made());
    MeasurementRecorder recorder;
    ASSERT_TRUE(recorder.Start(pipe, TwoChannelHeader())) << recorder.ErrorText().toStdString();
    ASSERT_TRUE(recorder.Append(Message({23.64f, -1.255f, 21.0f, 20.96f})));
    // Waits up to 5000 ms for the first byte, so the row reaches the reader while recording is
    // still running.
    EXPECT_TRUE(reader.AwaitBytes(1, 5000));
    // Syncing a pipe still reports success.
    EXPECT_TRUE(recorder.SyncIfDue());
    recorder.Stop();
    reader.Stop();
    EXPECT_NE(reader.Received().find(",23.6,"), std::string::npos) << reader.Received();
    // Start wrote into the existing pipe rather than replacing it with a regular file.
    EXPECT_TRUE(test::IsFifo(pipe.toStdString()));

    // A directory path is refused with the same error text and is left a directory.
    EXPECT_FALSE(recorder.Start(dir.path(), TwoChannelHeader()));
    EXPECT_TRUE(recorder.ErrorText().startsWith(QStringLiteral("无法创建记录文件：")));
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

// Runs `child` in a forked process and gives its pid; the child never
// returns into the test.
template <typename F>
pid_t Fork(F child) {
    // The child runs the lambda and leaves through _exit, so it never runs the parent's copy of
    // the test runner or its atexit handlers.
    const pid_t pid = fork();
    if (pid == 0) {
        child();
        _exit(0);
    }
    return pid;
}

TEST(MeasurementRecorder, AWriteFailureStopsTheRecordingAndKeepsTheCompleteRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("full.csv");
    // The child's own expectations would not reach the parent, so its result comes back as text
    // over this pipe.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    // The file size limit makes the disk "full" after 2000 bytes; only the
    // child carries the limit.
    const pid_t pid = Fork([&] {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // process.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2000, 2000};
        setrlimit(RLIMIT_FSIZE, &limit);
        MeasurementRecorder recorder;
        if (!recorder.Start(path, TwoChannelHeader())) _exit(2);
        int64_t appended = 0;
        while (recorder.Append(Message({23.64f, -1.255f, 21.0f, 20.96f}))) ++appended;
        const std::string result = std::to_string(appended) + ' ' +
                                   std::to_string(recorder.Recording()) + ' ' +
                                   recorder.ErrorText().toStdString();
        (void)!write(report[1], result.data(), result.size());
    });
    // Closing the parent's write end lets read see end-of-file if the child dies without writing.
    // Exit status 2 would mean Start failed.
    close(report[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    char buffer[512] = {};
    const ssize_t n = read(report[0], buffer, sizeof buffer - 1);
    close(report[0]);
    ASSERT_GT(n, 0);
    long long appended = 0;
    int recording = 1;
    char error[400] = {};
    // %399[^\n] takes the rest of the text, and at most 399 bytes fit error[400].
    ASSERT_EQ(std::sscanf(buffer, "%lld %d %399[^\n]", &appended, &recording, error), 3);
    EXPECT_EQ(recording, 0);
    EXPECT_NE(std::string(error).find("记录文件写入失败，记录已停止"), std::string::npos) << error;

    const std::string text = ReadFile(path);
    EXPECT_LE(text.size(), 2000u);
    const std::vector<std::string> lines = Lines(text);
    // There are 10 header lines (8 key/value lines, the blank line and the headings) plus one per
    // accepted row. A torn extra row would add a "<cut>" line and break the count.
    ASSERT_EQ(lines.size(), 10 + size_t(appended)) << "the file ends with a complete row";
    EXPECT_GT(appended, 10);
    // The timestamp has 23 characters, so searching from 24 skips the comma after it. The
    // comparison then starts at the comma after the elapsed seconds.
    EXPECT_EQ(lines.back().substr(lines.back().find(',', 24)), ",23.6,-1.25,21.0,21.0,");
}

TEST(MeasurementRecorder, AKilledProcessLeavesAllButAtMostTheLastSecondOfRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("killed.csv");
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    // The child appends a row every 20 ms and reports each count. The parent keeps the latest
    // count for 1.5 s and then kills the child with no chance to flush.
    const pid_t pid = Fork([&] {
        MeasurementRecorder recorder;
        if (!recorder.Start(path, TwoChannelHeader())) _exit(2);
        // Each row's first value is its own ordinal, so gaps or reordering would show in the file.
        for (uint32_t rows = 1;; ++rows) {
            recorder.Append(Message({float(rows), 0, 0, 0}));
            // Tells the test how many rows the recorder has taken.
            (void)!write(report[1], &rows, sizeof rows);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    close(report[1]);
    uint32_t taken = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        uint32_t rows = 0;
        if (read(report[0], &rows, sizeof rows) == sizeof rows) taken = rows;
    }
    // SIGKILL cannot be caught, so only what the recorder already handed to the file survives.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(report[0]);

    const std::vector<std::string> lines = Lines(ReadFile(path));
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[9], "时间,经过秒数,通道1,通道2,冷端CH1,冷端CH8,状态");
    const size_t rows = lines.size() - 10;
    // At most a second's worth (50 rows at 20 ms) may be missing.
    EXPECT_GT(taken, 30u);
    EXPECT_GE(rows + 50, taken);
    for (size_t i = 0; i < rows; ++i) {
        const std::string& line = lines[10 + i];
        // With decimals 1, 2, 1, 1, row i must read "i+1.0,0.00,0.0,0.0," and an empty status. The
        // surviving rows must form an unbroken prefix.
        EXPECT_EQ(line.substr(line.find(',', 24)), "," + std::to_string(i + 1) + ".0,0.00,0.0,0.0,")
            << "row " << i;
    }
}

}  // namespace
}  // namespace tarvo
