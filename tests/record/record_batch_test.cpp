// The batch record: a row claims success only where every value it counts
// was read back (a row whose read-back failed never does), the CSV keeps a
// module's texts as data (quoted, never a spreadsheet formula), and both
// files are written whole, the page beside the CSV.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "module/BatchRecord.h"
#include "record/BatchRecordFile.h"

namespace tarvo::test {
namespace {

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
    moved.result = kLineChangeSilentAtNew;
    moved.written = 1;
    AddLineChange(7, moved, true, &row);
    EXPECT_FALSE(row.success);
    EXPECT_EQ(row.written, 2);
    EXPECT_EQ(row.confirmed, 1);
}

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
    EXPECT_EQ(csv.substr(3), expected);
}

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
    ASSERT_TRUE(WriteBatchRecord(csv, record, &failed, nullptr)) << failed.toStdString();
    QFile page(dir.filePath("line.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.contains("KVT742-136 &lt;A1&gt;"));
    EXPECT_FALSE(html.contains("<A1>"));

    // A folder that is not there: said, naming the file.
    const QString nowhere = dir.filePath("missing/line.csv");
    FileFailure failure;
    EXPECT_FALSE(WriteBatchRecord(nowhere, record, &failed, &failure));
    EXPECT_EQ(failed, nowhere);
    EXPECT_NE(failure.step, FileStep::None);
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST(BatchRecordFile, Sha256OfTheFileAsWritten) {
    QTemporaryDir dir;
    QFile file(dir.filePath("f"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    EXPECT_EQ(FileSha256(file.fileName()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(FileSha256(dir.filePath("none")), "");
}

}  // namespace
}  // namespace tarvo::test
