// The batch record: a row claims success only where every value it counts
// was read back (a row whose read-back failed never does), the CSV keeps a
// module's texts as data (quoted, never a spreadsheet formula), and both
// files are written whole, the page beside the CSV.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "module/BatchRecord.h"
#include "record/BatchRecordFile.h"
#include "support/SpecialFiles.h"

namespace tarvo::test {
namespace {

// Sets slave, firmware 136 and eight channels; snprintf truncates the identity to the array's size
// and ends it with a NUL.
ModuleInfo Module(uint8_t slave, const char* identity) {
    ModuleInfo info;
    info.slave = slave;
    info.firmware = 136;
    info.channelCount = 8;
    std::snprintf(reinterpret_cast<char*>(info.identity.data()), info.identity.size(), "%s",
                  identity);
    return info;
}

// A planned write as the restore left it: its state and its write's result.
using Step = std::pair<WriteState, int32_t>;

// Every outcome has address 5 and the same identity. Each step becomes one report item holding its
// state and its write's result, and differences gets that many default entries.
LineModuleOutcome Outcome(LineModuleResult result, std::vector<Step> steps, int differences = 0) {
    LineModuleOutcome out;
    out.address = 5;
    out.info = Module(5, "KVT742-136 A5");
    out.result = result;
    for (const auto& [state, written] : steps) {
        RestoreItem item;
        item.state = state;
        item.outcome.result = written;
        out.report.items.push_back(item);
    }
    out.differences.resize(size_t(differences));
    return out;
}

// Traced from the cases: Verified, Written, Failed and NotReadBack steps count as written while
// Sent and Pending do not, only Verified counts as confirmed, and success needs every step
// Verified whatever the outcome's word says; a skip fails, and a check has no writes and succeeds
// only when Confirmed without differences.
TEST(BatchRow, SuccessOnlyWhereEveryWriteWasReadBackEqual) {
    using S = WriteState;
    using R = LineModuleResult;
    const Step verified{S::Verified, kWriteVerified};
    const struct {
        const char* what;
        BatchKind kind;
        LineModuleOutcome outcome;
        bool success;
        int written, confirmed;
    } cases[] = {
        {"all read back", BatchKind::Apply, Outcome(R::Confirmed, {verified, verified}), true, 2,
         2},
        // The outcome's word says confirmed, but one read-back failed.
        {"a read-back failed", BatchKind::Apply,
         Outcome(R::Confirmed, {verified, {S::Failed, kWriteReadBackFailed}}), false, 2, 1},
        {"a row not read back", BatchKind::Apply,
         Outcome(R::Confirmed, {verified, {S::Written, kWriteUnverified}}), false, 2, 1},
        {"cancelled before the read-back", BatchKind::Apply,
         Outcome(R::Confirmed, {{S::NotReadBack, kWriteNotReadBack}}), false, 1, 0},
        {"silent mid-apply", BatchKind::Apply,
         Outcome(R::Incomplete, {verified, {S::Sent, kWriteSentUnconfirmed}, {S::Pending, 0}}),
         false, 1, 1},
        {"check without differences", BatchKind::Check, Outcome(R::Confirmed, {}), true, 0, 0},
        {"check with differences", BatchKind::Check, Outcome(R::Differs, {}, 3), false, 0, 0},
        {"skipped", BatchKind::Apply, Outcome(R::Skipped, {}), false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BatchRow row = BatchRowOfLineModule(c.kind, c.outcome);
        EXPECT_EQ(row.success, c.success);
        EXPECT_EQ(row.written, c.written);
        EXPECT_EQ(row.confirmed, c.confirmed);
        EXPECT_EQ(row.identity, "KVT742-136 A5");
    }
}

// A written assignment counts as written at once, but confirmed and success need kAssignOk;
// addressAfter records the target 7 either way, while AssignedModuleAddress gives 0 until the
// module has answered there.
TEST(BatchRow, AnAssignmentSucceedsOnlyWhenProvenAtItsTarget) {
    AssignOutcome out;
    out.before = Module(1, "KVT742-136 A1");
    out.to = 7;
    out.written = true;
    out.result = kAssignSilentAtTarget;  // written, never seen again
    BatchRow row = BatchRowOfAssign(1, out);
    EXPECT_FALSE(row.success);
    EXPECT_EQ(row.written, 1);
    EXPECT_EQ(row.confirmed, 0);
    EXPECT_EQ(row.addressAfter, 7);
    EXPECT_EQ(AssignedModuleAddress(1, out), 0);  // nowhere to read its channels

    out.result = kAssignOk;
    row = BatchRowOfAssign(1, out);
    EXPECT_TRUE(row.success);
    EXPECT_EQ(row.confirmed, 1);
    EXPECT_EQ(AssignedModuleAddress(1, out), 7);

    // The move to a new rate that follows must be proven too.
    LineChangeOutcome moved;
    // AddLineChange adds the change's written count (1 + 1 = 2) and, with the module silent at the
    // new rate, clears success while confirmed stays 1.
    moved.result = kLineChangeSilentAtNew;
    moved.written = 1;
    AddLineChange(7, moved, true, &row);
    EXPECT_FALSE(row.success);
    EXPECT_EQ(row.written, 2);
    EXPECT_EQ(row.confirmed, 1);
}

// In the expected text, the identity starting with '=' gets an apostrophe and is quoted with its
// inner quotes doubled, the file name with a comma is quoted, special channels join as '2:off
// 5:over', empty times stay empty, success reads yes or no, and lines end in CRLF. The lost row
// has firmware and channels 0 and, with healthRead false, an empty channel_health.
TEST(BatchRecordCsv, OneRowPerModuleWithItsTextsKeptAsData) {
    BatchRecord record;
    record.kind = BatchKind::Check;
    BatchRow row = BatchRowOfLineModule(BatchKind::Check, Outcome(LineModuleResult::Confirmed, {}));
    row.identity = "=HYPERLINK(\"x\"),A5";
    row.fileName = "line, golden.tarvo.json";
    row.fileSha256 = "ab12";
    row.healthRead = true;
    row.specialChannels = {{2, ChannelSpecial::Off}, {5, ChannelSpecial::OverRange}};
    row.result = "一致";
    record.rows.push_back(row);
    BatchRow lost;  // identified nowhere, its channels never read
    lost.addressBefore = lost.addressAfter = 9;
    lost.result = "无应答";
    record.rows.push_back(lost);

    const std::string csv = BatchRecordCsv(record);
    ASSERT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0u);  // UTF-8 byte-order mark
    const std::string expected =
        "operation,address_before,address_after,identity,firmware,channels,file,file_sha256,"
        "written,confirmed,differing,channel_health,started,ended,success,result\r\n"
        "check,5,5,\"'=HYPERLINK(\"\"x\"\"),A5\",136,8,\"line, golden.tarvo.json\",ab12,0,0,0,"
        "2:off 5:over,,,yes,一致\r\n"
        "check,9,9,,0,0,,,0,0,0,,,,no,无应答\r\n";
    // substr(3) skips the three-byte mark checked above.
    EXPECT_EQ(csv.substr(3), expected);

    // Read back as it was, so a later run can add its rows.
    BatchRecord back;
    // Parsing drops the apostrophe again, so the identity equals the original, and writing the
    // parsed record out gives the exact bytes back, mark included; a different header or an empty
    // text is refused.
    ASSERT_TRUE(ParseBatchRecordCsv(csv, &back));
    EXPECT_EQ(back.kind, BatchKind::Check);
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0].identity, row.identity);
    EXPECT_EQ(back.rows[0].specialChannels.size(), 2u);
    EXPECT_FALSE(back.rows[1].healthRead);
    EXPECT_EQ(BatchRecordCsv(back), csv);
    for (const char* other : {"address,identity\r\n1,x\r\n", ""})
        EXPECT_FALSE(ParseBatchRecordCsv(other, &back)) << other;
}

// BatchHtmlPath swaps the extension for .html whatever its case (.CSV) and appends .html when
// there is none; the page escapes < and > in module texts.
TEST(BatchRecordFile, TheCsvAndItsPageBesideIt) {
    QTemporaryDir dir;
    BatchRecord record;
    record.kind = BatchKind::Assign;
    BatchRow row;
    row.identity = "KVT742-136 <A1>";
    row.result = "done";
    record.rows.push_back(row);
    const QString csv = dir.filePath("line.CSV");
    EXPECT_EQ(BatchHtmlPath(csv), dir.filePath("line.html"));
    EXPECT_EQ(BatchHtmlPath("record"), "record.html");
    QString failed;
    ASSERT_EQ(WriteBatchRecord(csv, record, &failed, nullptr), BatchWrite::Written)
        << failed.toStdString();
    QFile page(dir.filePath("line.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.contains("KVT742-136 &lt;A1&gt;"));
    EXPECT_FALSE(html.contains("<A1>"));

    // A folder that is not there: said, naming the file.
    const QString nowhere = dir.filePath("missing/line.csv");
    FileFailure failure;
    // With no folder, the write returns FileFailed, names the path in failed, records the failing
    // step and leaves no file.
    EXPECT_EQ(WriteBatchRecord(nowhere, record, &failed, &failure), BatchWrite::FileFailed);
    EXPECT_EQ(failed, nowhere);
    EXPECT_NE(failure.step, FileStep::None);
    EXPECT_FALSE(QFile::exists(nowhere));
}

// Two writes of the same kind to one file yield one record with the first run's row, then the
// second's.
TEST(BatchRecordFile, ALaterRunAddsItsRowsAndLeavesOtherFilesAlone) {
    QTemporaryDir dir;
    const QString csv = dir.filePath("line.csv");
    BatchRecord first;
    first.kind = BatchKind::Assign;
    first.startedAt = "2026-12-14T09:00:00+00:00";
    first.rows.resize(1);
    first.rows[0].addressAfter = 2;
    BatchRecord second = first;
    second.startedAt = "2026-12-14T09:05:00+00:00";
    second.rows[0].addressAfter = 3;
    ASSERT_EQ(WriteBatchRecord(csv, first, nullptr, nullptr), BatchWrite::Written);
    ASSERT_EQ(WriteBatchRecord(csv, second, nullptr, nullptr), BatchWrite::Written);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    BatchRecord both;
    ASSERT_TRUE(ParseBatchRecordCsv(file.readAll().toStdString(), &both));
    ASSERT_EQ(both.rows.size(), 2u);
    EXPECT_EQ(both.rows[0].addressAfter, 2);
    EXPECT_EQ(both.rows[1].addressAfter, 3);
    file.close();

    // A record of another operation, or a file that is none: untouched.
    BatchRecord check = first;
    check.kind = BatchKind::Check;
    // The file already holds an Assign record, so a Check record is refused as OtherKind.
    EXPECT_EQ(WriteBatchRecord(csv, check, nullptr, nullptr), BatchWrite::OtherKind);
    const QString foreign = dir.filePath("notes.csv");
    QFile notes(foreign);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("my notes\n");
    notes.close();
    // A file without the record's header gets NotARecord, keeps its bytes and gains no page.
    EXPECT_EQ(WriteBatchRecord(foreign, first, nullptr, nullptr), BatchWrite::NotARecord);
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), "my notes\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("notes.html")));
}

TEST(BatchRecordFile, APipeIsWrittenToAndNeverReadFirst) {
    // Reading a pipe for an earlier run's rows would wait for a writer that
    // never comes; a reader on the pipe must get the record instead.
    QTemporaryDir dir;
    const QString csv = dir.filePath("line.csv");
    FifoReader reader(csv.toStdString());
    ASSERT_TRUE(reader.Made());
    BatchRecord record;
    record.kind = BatchKind::Apply;
    record.rows.resize(1);
    record.rows[0].addressAfter = 7;
    std::atomic<int> result{-1};
    // The write runs on its own thread so this thread can wait for its bytes and free it if it
    // hangs.
    std::thread writer([&] { result = int(WriteBatchRecord(csv, record, nullptr, nullptr)); });
    const std::string expected = BatchRecordCsv(record);
    const bool arrived = reader.AwaitBytes(expected.size(), 5000);
    // Opening the FIFO for writing and closing it at once gives a writer blocked reading it end of
    // file, so the join below cannot hang.
    if (!arrived) {  // a writer stuck reading the pipe: give it an empty one, so it ends
        const int fd = ::open(QFile::encodeName(csv).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    writer.join();
    ASSERT_TRUE(arrived) << "the writer read the pipe instead of writing it";
    EXPECT_EQ(result, int(BatchWrite::Written));
    reader.Stop();
    // The FIFO receives exactly the CSV, nothing before or after, and the page is still written
    // beside it.
    EXPECT_EQ(reader.Received(), expected);
    EXPECT_TRUE(QFile::exists(dir.filePath("line.html")));
}

TEST(BatchRecordFile, Sha256OfTheFileAsWritten) {
    QTemporaryDir dir;
    QFile file(dir.filePath("f"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    // The expected digest is the SHA-256 of the three bytes "abc"; a missing file gives an empty
    // string.
    EXPECT_EQ(FileSha256(file.fileName()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(FileSha256(dir.filePath("none")), "");
}

}  // namespace
}  // namespace tarvo::test
