// The record's files from a 1,000-transaction run of the master on the
// scripted line, with every way a transaction ends: tshark decodes every
// request and reply of the capture as Modbus, with the function, reference
// number and values of the record and no malformed packet, and the CSV has
// one row per entry.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <map>

#include "modbus/FakeClock.h"
#include "modbus/HexBytes.h"
#include "modbus/ModbusMaster.h"
#include "modbus/Recorders.h"
#include "modbus/ScriptedPort.h"
#include "module/StatusQueryTracker.h"
#include "module/TransactionDecoder.h"
#include "record/CapturePackets.h"
#include "record/RecordCaptureFile.h"
#include "record/RecordCsvFile.h"
#include "record/TsharkFields.h"

namespace tarvo::test {
namespace {

// SetUp makes exactly this many master calls, four kinds in turn; the record holds at least as
// many entries, since re-sent requests add discarded ones.
constexpr int kTransactions = 1000;

// The module's answer to `request`, spoilt now and then by the request's
// number: an exception, a damaged reply (sent again with retries), a cut
// reply, silence, stray bytes after the reply.
ScriptedReply Answer(const std::vector<uint8_t>& request, int n) {
    // Byte 1 of a request is its function code; 102 is the kind whose request carries values (the
    // test compares its registers), so its reply just echoes the request's first six bytes.
    const uint8_t function = request[1];
    std::vector<uint8_t> reply;
    if (function == 102) {
        reply.assign(request.begin(), request.begin() + 6);
    } else {
        // Byte 5 is the low byte of the register count, two registers per value, so 8 registers
        // give 4 values and a byte count of 16.
        const int values = request[5] / 2;
        reply = {request[0], function, static_cast<uint8_t>(4 * values)};
        for (int i = 0; i < values; ++i) {
            // The values depend on n modulo 97 plus the value's index: n = 3, i = 1 gives 5.5.
            // Each value is sent as its bit pattern, high byte first.
            float v = 1.5f * (n % 97) + i;
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            reply.insert(reply.end(), {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8),
                                       uint8_t(bits)});
        }
    }
    // Requests 7, 38, 69 and so on get an exception reply with code 2 in place of the normal one.
    // It is built before the CRC, so it is a well-formed frame.
    if (n % 31 == 7) reply = {request[0], static_cast<uint8_t>(function | 0x80), 2};
    // The CRC starts from 0xFFFF, covers the whole reply and is appended low byte first.
    const uint16_t crc = ModbusCrc16(0xFFFF, reply.data(), reply.size());
    reply.push_back(static_cast<uint8_t>(crc));
    reply.push_back(static_cast<uint8_t>(crc >> 8));
    // These spoilings come after the CRC and can fall on the same n; clearing comes last, so
    // silence wins over a damaged or cut reply.
    if (n % 37 == 11) reply.back() ^= 0xFF;            // CRC damaged
    if (n % 53 == 13) reply.resize(reply.size() - 3);  // cut short: a time-out
    if (n % 101 == 17) reply.clear();                  // silence
    return {reply, 3, 500};
}

class RecordFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // One retry, so a reply with a damaged CRC is asked for again and leaves a discarded entry
        // before its re-send.
        master.SetRetryCount(1);
        master.SetTimeout(100);
        // n counts every request the port answers, re-sends included, so the spoiling pattern
        // follows request order rather than the loop index i.
        int n = 0;
        port.RespondWith(
            [&n](const std::vector<uint8_t>& request) { return Answer(request, n++); });
        float values[4] = {};
        for (int i = 0; i < kTransactions; ++i) {
            int32_t r = 0;
            // For example, i = 5 reads one parameter at 1036 + 28·5 = 1176, and i = 2 writes 0.5
            // to 1048 + 2·2 = 1052.
            switch (i % 4) {
                case 0:
                    master.ReadInputValues(&thread, 1, &r, 4, 0, values);
                    break;
                case 1:
                    master.ReadParamValues(&window, 1, &r, 1,
                                           static_cast<uint16_t>(1036 + 28 * (i % 8)), values);
                    break;
                case 2:
                    master.WriteParamValue(&window, 1, 0.25f * i,
                                           static_cast<uint16_t>(1048 + 2 * (i % 5)));
                    break;
                default:
                    master.ReadParamValues(&window, 1, &r, 3, 1032, values);
            }
        }
        // Copies everything from sequence 1 with no count limit, discarded entries included.
        master.Record().CopySince(1, &entries, SIZE_MAX);
    }

    // Writes every entry into both files.
    void Export(const QString& csv, const QString& capture) {
        RecordCsvFile csvFile;
        RecordCaptureFile captureFile;
        ASSERT_TRUE(csvFile.Open(csv, nullptr));
        ASSERT_TRUE(captureFile.Open(capture, nullptr));
        const TransactionDecoder decoder(136, 2, nullptr, {});
        StatusQueryTracker tracker;
        for (const TransactionRecord& r : entries) {
            std::vector<uint8_t> request, reply;
            ASSERT_TRUE(master.Record().FramesOf(r, &request, &reply));
            // Each entry is decoded once and the same result goes to both files, so the CSV and
            // the capture describe it alike.
            const auto decoded = decoder.Decode(r, tracker.Take(r), &reply);
            ASSERT_TRUE(csvFile.Add(r, decoded, request, reply));
            ASSERT_TRUE(captureFile.Add(r, decoded, request, reply));
        }
        // Commits come only after every entry is added; a failed ASSERT in the loop returns from
        // Export before either file is committed.
        ASSERT_TRUE(csvFile.Commit(nullptr));
        ASSERT_TRUE(captureFile.Commit(nullptr));
    }

    FakeClock clock;
    ScriptedPort port{&clock};
    TModbusMaster master{&port, nullptr, 256, 256, 5000, nullptr, &clock, 4096};
    WindowCaller window;
    ThreadCaller thread;
    std::vector<TransactionRecord> entries;
};

// The two registers of a 32-bit value, high word first, as tshark prints them.
QString Words(const float* values, int count) {
    QStringList words;
    for (int i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        // For 1.5f, bits 0x3FC00000 give "16320,0".
        words << QString::number(bits >> 16) << QString::number(bits & 0xFFFF);
    }
    return words.join(',');
}

struct Packet {
    // Five of the six tab-separated columns, kept as text; the first column, the transaction
    // number, becomes the map key.
    QString port, function, reference, registers, exception;
};

TEST_F(RecordFiles, TsharkDecodesEveryRequestAndReplyAsTheRecordHasThem) {
    ASSERT_GE(entries.size(), size_t(kTransactions));
    QTemporaryDir dir;
    const QString capture = dir.filePath("run.pcapng");
    Export(dir.filePath("run.csv"), capture);

    // The display filter lists any packet tshark marked malformed; none is expected.
    const QStringList malformed = Tshark({"-r", capture, "-Y", "_ws.malformed"});
    EXPECT_TRUE(malformed.isEmpty()) << malformed.join('\n').toStdString();

    // Packets by transaction number: the request from the tool's port, the
    // reply from 502.
    std::map<int, Packet> requests, replies;
    for (const QString& line : ModbusFields(capture)) {
        const QStringList f = line.split('\t');
        ASSERT_EQ(f.size(), 6) << line.toStdString();
        Packet p{f[1], f[2], f[3], f[4], f[5]};
        (p.port == "502" ? replies : requests)[f[0].toInt()] = p;
    }
    int sent = 0, answered = 0, exceptions = 0;
    for (const TransactionRecord& r : entries) {
        // Only Transaction entries have a request to find in the capture; the other kinds are
        // skipped.
        if (r.kind != RecordKind::Transaction) continue;
        SCOPED_TRACE(r.sequence);
        // Numbers run 1 to 65535 and wrap: sequence 65535 gives 65535, and 65536 gives 1 again.
        const int id = static_cast<int>((r.sequence - 1) % 0xFFFF + 1);
        ASSERT_TRUE(requests.count(id)) << "every request went out";
        ++sent;
        const Packet& q = requests[id];
        EXPECT_EQ(q.function.toInt(), CaptureFunction(r.function));
        EXPECT_EQ(q.reference.toInt(), r.start);
        // Only function 102 carries registers in the request.
        if (r.function == 102) EXPECT_EQ(q.registers, Words(r.values, r.valueCount));
        std::vector<uint8_t> reply;
        master.Record().FramesOf(r, nullptr, &reply);
        // Without a response time, or with a frame error, there is no reply packet to check, so
        // only the request checks apply.
        const bool wellFormed = r.responseMicros >= 0 && OutcomeOf(r) != RecordOutcome::FrameError;
        if (!wellFormed) continue;
        ASSERT_TRUE(replies.count(id)) << "the reply of a transaction that got one";
        ++answered;
        const Packet& a = replies[id];
        EXPECT_EQ(a.function.toInt(), CaptureFunction(r.function));
        if (r.exception != 0) {
            ++exceptions;
            EXPECT_EQ(a.exception.toInt(), r.exception);
        } else if (r.result == kResultOk && r.function != 102) {
            EXPECT_TRUE(a.registers.startsWith(Words(r.values, r.valueCount)))
                << a.registers.toStdString();
        }
    }
    // Exactly one Transaction entry per master call. More than 900 must be answered, and more than
    // 10 exceptions are expected from about 32 requests hit by n % 31 == 7. Equal map sizes mean
    // the capture holds no packet outside these transactions.
    EXPECT_EQ(sent, kTransactions);
    EXPECT_GT(answered, kTransactions * 9 / 10);
    EXPECT_GT(exceptions, 10);
    EXPECT_EQ(requests.size(), size_t(sent));
    EXPECT_EQ(replies.size(), size_t(answered));
}

TEST_F(RecordFiles, TheCsvHasOneRowPerEntryInOrder) {
    QTemporaryDir dir;
    Export(dir.filePath("run.csv"), dir.filePath("run.pcapng"));
    QFile file(dir.filePath("run.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three leading marker bytes, then splits rows on CRLF.
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // The file ends with CRLF, so the last piece of the split is empty.
    ASSERT_EQ(lines.takeLast(), QString());
    // One header line, then one row per entry.
    ASSERT_EQ(lines.size(), qsizetype(entries.size()) + 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("序号,时间,")));
    int discarded = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString& row = lines[qsizetype(i) + 1];
        // The first column is the entry's sequence number, so rows follow the record's order.
        EXPECT_EQ(row.section(',', 0, 0).toULongLong(), entries[i].sequence);
        if (entries[i].kind == RecordKind::Discarded) {
            ++discarded;
            // A damaged reply before its re-send says so; other bytes came late.
            const QString said = entries[i].result == kResultCrc ? QStringLiteral("校验错误")
                                                                 : QStringLiteral("迟到丢弃");
            EXPECT_TRUE(row.contains(said)) << row.toStdString();
        }
    }
    // Retries after damaged CRCs guarantee at least one discarded entry.
    EXPECT_GT(discarded, 0) << "damaged replies were sent again";
}

}  // namespace
}  // namespace tarvo::test
