// The master's transaction record: the fields of an entry for every way a
// transaction ends, over the scripted line and the fake clock (so response
// times are exact), discarded bytes and link events in the same stream, the
// ring's bound, and a listener told of each entry.
#include <gmock/gmock.h>

#include "MasterFixture.h"
#include "modbus/RecordStats.h"

namespace tarvo::test {
namespace {

std::vector<TransactionRecord> All(const TModbusMaster& m) {
    std::vector<TransactionRecord> out;
    m.Record().CopySince(1, &out, SIZE_MAX);
    return out;
}

std::vector<TransactionRecord> Transactions(const TModbusMaster& m) {
    std::vector<TransactionRecord> out;
    for (const TransactionRecord& r : All(m))
        if (r.kind == RecordKind::Transaction) out.push_back(r);
    return out;
}

struct RecordCase {
    const char* name;
    std::vector<ScriptedReply> script;  // one reply per send
    int retries;
    bool cancelAtThirdWait;
    bool write;
    int32_t result;
    RecordOutcome outcome;
    int32_t responseMicros;  // kNoTime: none
    uint8_t resends;
    uint8_t exception;
    std::vector<uint8_t> reply;  // the reply frame the entry keeps
    int discarded;               // entries of discarded bytes before it
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class MasterRecordTest : public MasterTest, public ::testing::WithParamInterface<RecordCase> {};

// Each reply's bytes come 1 ms apart on the fake clock after the given
// delay: a 9-byte reply after 5 ms is complete 13 ms after the request.
TEST_P(MasterRecordTest, TheEntryHoldsWhatHappened) {
    const RecordCase& c = GetParam();
    master.SetRetryCount(static_cast<uint8_t>(c.retries));
    for (const ScriptedReply& r : c.script) port.Script(r);
    int waits = 0;
    if (c.cancelAtThirdWait)
        port.OnWait([&] {
            if (++waits == 3) master.CancelForeground(true);
        });
    int32_t result = -1;
    if (c.write)
        result = -master.WriteParamValue(&window, 1, 17.0f, 17920);
    else
        ReadParam(&window, &result);
    if (c.write && result == -1) result = 0;
    EXPECT_EQ(result, c.result);

    const std::vector<TransactionRecord> all = All(master);
    ASSERT_EQ(all.size(), size_t(c.discarded + 1));
    for (int i = 0; i < c.discarded; ++i) EXPECT_EQ(all[i].kind, RecordKind::Discarded);
    const TransactionRecord& r = all.back();
    EXPECT_EQ(r.kind, RecordKind::Transaction);
    EXPECT_EQ(r.slave, 1);
    EXPECT_EQ(r.function, c.write ? 102 : 103);
    EXPECT_EQ(r.start, c.write ? 17920 : 9752);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(OutcomeOf(r), c.outcome);
    EXPECT_EQ(r.responseMicros, c.responseMicros);
    EXPECT_EQ(r.retries, c.resends);
    EXPECT_EQ(r.exception, c.exception);
    EXPECT_FALSE(r.background);
    // The time stamp is the first request's; the last re-send is that much later.
    EXPECT_EQ(r.monoMicros, port.SentAt().empty() ? r.monoMicros : port.SentAt().front());
    if (!port.SentAt().empty()) EXPECT_EQ(r.monoMicros + r.sendOffsetMicros, port.SentAt().back());
    std::vector<uint8_t> request, reply;
    ASSERT_TRUE(master.Record().FramesOf(r, &request, &reply));
    EXPECT_EQ(request, port.Sent().empty() ? std::vector<uint8_t>{}
                                           : (c.write ? kWriteRequest : kReadRequest));
    EXPECT_EQ(reply, c.reply);
    if (c.outcome == RecordOutcome::Ok) {
        ASSERT_EQ(r.valueCount, 1);
        EXPECT_EQ(r.values[0], c.write ? 17.0f : 8.0f);
    }
}

const std::vector<uint8_t> kException = Hex("01 E7 02 EA 31");
const std::vector<uint8_t> kDamaged = Hex("01 67 04 41 00 00 00 2B E6");

INSTANTIATE_TEST_SUITE_P(
    Results, MasterRecordTest,
    ::testing::Values(RecordCase{"Success",
                                 {{kReadReply, 5, 1000}},
                                 5,
                                 false,
                                 false,
                                 kResultOk,
                                 RecordOutcome::Ok,
                                 13000,
                                 0,
                                 0,
                                 kReadReply,
                                 0},
                      RecordCase{"WriteEchoed",
                                 {{kWriteEcho, 2, 1000}},
                                 0,
                                 false,
                                 true,
                                 kResultOk,
                                 RecordOutcome::Ok,
                                 9000,
                                 0,
                                 0,
                                 kWriteEcho,
                                 0},
                      // Six sends one time-out apart; nothing came.
                      RecordCase{"TimeoutAfterRetries",
                                 {{}, {}, {}, {}, {}, {}},
                                 5,
                                 false,
                                 false,
                                 kResultTimeout,
                                 RecordOutcome::Timeout,
                                 kNoTime,
                                 5,
                                 0,
                                 {},
                                 0},
                      // Without retries the damaged reply is the result.
                      RecordCase{"BadCrc",
                                 {{kDamaged, 2, 1000}},
                                 0,
                                 false,
                                 false,
                                 kResultCrc,
                                 RecordOutcome::CrcError,
                                 10000,
                                 0,
                                 0,
                                 kDamaged,
                                 0},
                      // With retries it is discarded and the request sent again.
                      RecordCase{"BadCrcThenSuccess",
                                 {{kDamaged, 2, 1000}, {kReadReply, 2, 1000}},
                                 5,
                                 false,
                                 false,
                                 kResultOk,
                                 RecordOutcome::Ok,
                                 10000,
                                 1,
                                 0,
                                 kReadReply,
                                 1},
                      RecordCase{"WrongSlave",
                                 {{WithCrc("02 66 46 00 00 02"), 3, 1000}},
                                 0,
                                 false,
                                 true,
                                 kResultWrongSlave,
                                 RecordOutcome::FrameError,
                                 10000,
                                 0,
                                 0,
                                 WithCrc("02 66 46 00 00 02"),
                                 0},
                      RecordCase{"Exception",
                                 {{kException, 2, 1000}},
                                 5,
                                 false,
                                 false,
                                 2,
                                 RecordOutcome::Exception,
                                 6000,
                                 0,
                                 2,
                                 kException,
                                 0},
                      // A gateway answering for the module behind it: its own outcome.
                      RecordCase{"GatewayNoAnswer",
                                 {{WithCrc("01 E7 0B"), 2, 1000}},
                                 5,
                                 false,
                                 false,
                                 kResultGatewayNoAnswer,
                                 RecordOutcome::GatewayNoAnswer,
                                 6000,
                                 0,
                                 0x0B,
                                 WithCrc("01 E7 0B"),
                                 0},
                      // The third wait falls in the reply's: the request had gone out.
                      RecordCase{"CancelWhileAwaitingTheReply",
                                 {{}},
                                 5,
                                 true,
                                 false,
                                 kResultCancelledUnanswered,
                                 RecordOutcome::Cancelled,
                                 kNoTime,
                                 0,
                                 0,
                                 {},
                                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Exception 4 ("仪表操作错误") and the closing window's abort share result
// code 4: only the reply tells them apart.
TEST_F(MasterTest, AnAbortIsNotAnExceptionFour) {
    port.Script({WithCrc("01 E7 04"), 2});
    int32_t r = -1;
    ReadParam(&window, &r);
    ASSERT_EQ(r, 4);
    master.SetAbort(true);
    ReadParam(&window, &r);
    ASSERT_EQ(r, kResultAborted);
    const auto entries = Transactions(master);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(OutcomeOf(entries[0]), RecordOutcome::Exception);
    EXPECT_EQ(OutcomeOf(entries[1]), RecordOutcome::Ended);
}

// The reply to the first request comes after its time-out and is thrown
// away before the second request: an entry of its own, between the two.
TEST_F(MasterTest, ALateReplyIsRecordedAsDiscardedBetweenTheTransactions) {
    master.SetRetryCount(0);
    port.Script({kReadReply, 1400});
    port.Script({Hex("01 67 04 42 00 00 00 E6 6F"), 5});
    int32_t r = -1;
    ReadParam(&window, &r);
    ASSERT_EQ(r, kResultTimeout);
    ASSERT_NE(ReadParam(&window, &r, 9754), nullptr);
    const auto all = All(master);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(OutcomeOf(all[0]), RecordOutcome::Timeout);
    EXPECT_EQ(all[1].kind, RecordKind::Discarded);
    EXPECT_EQ(OutcomeOf(all[1]), RecordOutcome::LateDiscarded);
    std::vector<uint8_t> reply;
    ASSERT_TRUE(master.Record().FramesOf(all[1], nullptr, &reply));
    EXPECT_EQ(reply, kReadReply);
    EXPECT_EQ(OutcomeOf(all[2]), RecordOutcome::Ok);
    EXPECT_EQ(all[2].start, 9754);
    EXPECT_LT(all[1].monoMicros, all[2].monoMicros);
}

// A damaged reply thrown away before the request is sent again was no late
// reply: its entry says what was wrong with it.
TEST_F(MasterTest, ADamagedTryIsRecordedAsItsFaultNotAsALateReply) {
    master.SetRetryCount(2);
    port.Script({kDamaged, 2, 1000});
    port.Script({kReadReply, 2, 1000});
    int32_t r = -1;
    ASSERT_NE(ReadParam(&window, &r), nullptr) << r;
    const auto all = All(master);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, RecordKind::Discarded);
    EXPECT_EQ(OutcomeOf(all[0]), RecordOutcome::CrcError);
    EXPECT_EQ(OutcomeOf(all[1]), RecordOutcome::Ok);
    EXPECT_EQ(all[1].retries, 1);
}

TEST_F(MasterTest, PollingIsRecordedAsBackgroundWithItsValues) {
    port.Script({WithCrc("01 04 08 41 00 00 00 42 00 00 00"), 2});
    float got[2] = {};
    int32_t r = -1;
    ASSERT_NE(master.ReadInputValues(&thread, 1, &r, 2, 0, got), nullptr) << r;
    const auto entries = Transactions(master);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].background);
    EXPECT_EQ(entries[0].function, 4);
    ASSERT_EQ(entries[0].valueCount, 2);
    EXPECT_EQ(entries[0].values[0], 8.0f);
    EXPECT_EQ(entries[0].values[1], 32.0f);
}

// An access code written to the key register stays out of the log and the
// record: its bytes (and the CRC over them) read "**" in the TX line and are
// zeroed in the frame kept (its CRC made again) and in the entry's values.
// The status query key is no secret and stays as it is.
TEST_F(MasterTest, ASecretValueStaysOutOfTheLogAndTheRecord) {
    constexpr float kStatusKey = 8408.0f;  // 46 03 60 00
    master.SetSecretRegister(0, kStatusKey);
    port.Script({WithCrc("01 66 00 00 00 02"), 2});
    port.Script({WithCrc("01 66 00 00 00 02"), 2});
    ASSERT_EQ(master.WriteParamValue(&window, 1, 4004.0f, 0), 1);  // 45 7A 40 00
    ASSERT_EQ(master.WriteParamValue(&window, 1, kStatusKey, 0), 1);
    ASSERT_EQ(port.Sent().size(), 2u);
    EXPECT_EQ(port.Sent()[0], WithCrc("01 66 00 00 00 02 04 45 7A 40 00"));  // the wire has it

    const auto entries = Transactions(master);
    ASSERT_EQ(entries.size(), 2u);
    std::vector<uint8_t> request;
    ASSERT_TRUE(master.Record().FramesOf(entries[0], &request, nullptr));
    EXPECT_EQ(request, WithCrc("01 66 00 00 00 02 04 00 00 00 00"));
    EXPECT_TRUE(entries[0].masked);
    EXPECT_EQ(entries[0].values[0], 0.0f);
    ASSERT_TRUE(master.Record().FramesOf(entries[1], &request, nullptr));
    EXPECT_EQ(request, WithCrc("01 66 00 00 00 02 04 46 03 60 00"));
    EXPECT_FALSE(entries[1].masked);
    EXPECT_EQ(entries[1].values[0], kStatusKey);

    std::vector<std::string> sent;
    for (const auto& line : log.lines)
        if (line.text.rfind("TX:", 0) == 0) sent.push_back(line.text);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "TX:01 66 00 00 00 02 04 ** ** ** ** ** ** ");
    EXPECT_NE(sent[1].find("46 03 60 00"), std::string::npos) << sent[1];
}

// The ring keeps the last entries; a reader that fell behind gets those
// still held, and an entry's frames can go before the entry does.
TEST(TransactionRing, KeepsTheLastEntriesAndSaysWhenFramesAreGone) {
    TransactionRing ring(4);
    const std::vector<uint8_t> frame(TransactionRing::kFrameBytesPerEntry * 4 - 8, 0xAB);
    for (int i = 0; i < 10; ++i) {
        TransactionRecord r;
        r.start = static_cast<uint16_t>(i);
        EXPECT_EQ(ring.Write(r, kReadRequest.data(), kReadRequest.size(), nullptr, 0),
                  uint64_t(i + 1));
    }
    std::vector<TransactionRecord> out;
    EXPECT_EQ(ring.CopySince(1, &out, SIZE_MAX), 11u);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out.front().sequence, 7u);
    EXPECT_EQ(out.back().start, 9);
    out.clear();
    EXPECT_EQ(ring.CopySince(9, &out, 1), 10u);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].sequence, 9u);
    std::vector<uint8_t> request;
    ASSERT_TRUE(ring.FramesOf(out[0], &request, nullptr));
    EXPECT_EQ(request, kReadRequest);
    // Nearly the whole byte store in one entry pushes out the frames of the
    // entries before it, which are still listed.
    TransactionRecord big;
    ring.Write(big, frame.data(), frame.size(), nullptr, 0);
    out.clear();
    ring.CopySince(1, &out, SIZE_MAX);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_FALSE(ring.FramesOf(out[0], &request, nullptr));
    EXPECT_TRUE(ring.FramesOf(out[3], &request, nullptr));
    EXPECT_EQ(request, frame);
}

struct CountingListener : IRecordListener {
    std::vector<uint64_t> told;
    void RecordWritten(uint64_t sequence) override { told.push_back(sequence); }
};

TEST_F(MasterTest, LinkEventsGoIntoTheSameStreamInOrderAndAListenerHearsEachEntry) {
    CountingListener listener;
    master.Record().SetListener(&listener);
    master.RecordLinkEvent(LinkEvent::PortOpened, 19200, 16, 0);
    port.Script({kReadReply, 2});
    ReadParam(&window, nullptr);
    master.RecordLinkEvent(LinkEvent::PortVanished);
    master.RecordLinkEvent(LinkEvent::PortReturned);
    port.SetActive(true);
    ASSERT_EQ(master.OpenDevice("/dev/ttyUSB0", 19200, 0, 8, 0, 2), 1);  // closes first
    const auto all = All(master);
    std::vector<LinkEvent> events;
    for (const auto& r : all) events.push_back(r.event);
    EXPECT_THAT(events, ::testing::ElementsAre(LinkEvent::PortOpened, LinkEvent::None,
                                               LinkEvent::PortVanished, LinkEvent::PortReturned,
                                               LinkEvent::PortClosed));
    EXPECT_EQ(all[0].baudRate, 19200);
    EXPECT_EQ(all[0].latencyMs, 16);
    EXPECT_TRUE(IsErrorRecord(all[2]));
    EXPECT_FALSE(IsErrorRecord(all[3]));
    EXPECT_THAT(listener.told, ::testing::ElementsAre(1, 2, 3, 4, 5));
    master.Record().SetListener(nullptr);
}

TEST(RecordStats, CountsOutcomesAndGivesPercentilesPerClass) {
    RecordStats stats;
    for (int i = 1; i <= 100; ++i) {
        TransactionRecord r;
        r.background = true;
        r.responseMicros = i * 1000;  // 1 .. 100 ms
        stats.Add(r);
    }
    TransactionRecord timeout;
    timeout.result = kResultTimeout;
    stats.Add(timeout);
    EXPECT_EQ(stats.Count(RecordOutcome::Ok), 100);
    EXPECT_EQ(stats.Count(RecordOutcome::Timeout), 1);
    EXPECT_EQ(stats.Transactions(), 101);
    EXPECT_DOUBLE_EQ(stats.PercentileMs(RecordClass::Polling, 50), 50.0);
    EXPECT_DOUBLE_EQ(stats.PercentileMs(RecordClass::Polling, 95), 95.0);
    EXPECT_DOUBLE_EQ(stats.PercentileMs(RecordClass::Polling, 99), 99.0);
    EXPECT_DOUBLE_EQ(stats.MaxMs(RecordClass::Polling), 100.0);
    EXPECT_EQ(stats.PercentileMs(RecordClass::Foreground, 50), kNoTime);
}

TEST(RecordStats, KeepsEachSlavesCountsAndTimesApartButNotWhatAMonitorHeard) {
    RecordStats stats;
    const auto add = [&](uint8_t slave, int32_t result, int32_t micros, HeardAs heard) {
        TransactionRecord r;
        r.slave = slave;
        r.result = result;
        r.responseMicros = micros;
        r.heard = heard;
        stats.Add(r);
    };
    for (int i = 1; i <= 100; ++i) add(3, kResultOk, i * 100, HeardAs::NotHeard);  // 0.1 .. 10 ms
    add(3, kResultCrc, 5000, HeardAs::NotHeard);
    add(7, kResultTimeout, kNoTime, HeardAs::NotHeard);
    add(7, kResultOk, 900000, HeardAs::Exchange);  // another master's exchange
    EXPECT_EQ(stats.Slaves(), (std::vector<uint8_t>{3, 7}));
    EXPECT_EQ(stats.SlaveCount(3, RecordOutcome::Ok), 100);
    EXPECT_EQ(stats.SlaveCount(3, RecordOutcome::CrcError), 1);
    EXPECT_EQ(stats.SlaveCount(7, RecordOutcome::Ok), 0);
    EXPECT_EQ(stats.SlaveCount(7, RecordOutcome::Timeout), 1);
    EXPECT_DOUBLE_EQ(stats.SlavePercentileMs(3, 50), 5.0);
    EXPECT_DOUBLE_EQ(stats.SlavePercentileMs(3, 99), 9.9);
    EXPECT_EQ(stats.SlavePercentileMs(7, 50), kNoTime);
    EXPECT_EQ(stats.SlavePercentileMs(9, 50), kNoTime);
}

// A reader that comes back to the ring again and again (the bus table,
// once a second) counts each entry once and nothing from before it began.
TEST(RecordStats, TakesTheRingsEntriesFromASequenceOnEachOnce) {
    TransactionRing ring(256);
    const auto write = [&](uint8_t slave, int32_t result, int32_t micros) {
        TransactionRecord r;
        r.slave = slave;
        r.function = 4;
        r.result = result;
        r.responseMicros = micros;
        ring.Write(r, nullptr, 0, nullptr, 0);
    };
    write(1, kResultOk, 9000);  // before the reader began
    RecordStats stats;
    uint64_t next = ring.NextSequence();
    for (int i = 0; i < 5; ++i) write(1, kResultOk, 10000);
    write(2, kResultTimeout, kNoTime);
    TransactionRecord event;
    event.kind = RecordKind::LinkEvent;
    event.event = LinkEvent::PortOpened;
    ring.Write(event, nullptr, 0, nullptr, 0);
    next = stats.AddSince(ring, next);
    next = stats.AddSince(ring, next);  // nothing new: nothing counted twice
    EXPECT_EQ(next, ring.NextSequence());
    EXPECT_EQ(stats.SlaveCount(1, RecordOutcome::Ok), 5);
    EXPECT_DOUBLE_EQ(stats.SlavePercentileMs(1, 50), 10.0);
    EXPECT_EQ(stats.SlaveCount(2, RecordOutcome::Timeout), 1);
    EXPECT_EQ(stats.Slaves(), (std::vector<uint8_t>{1, 2}));

    write(1, kResultOk, 40000);
    next = stats.AddSince(ring, next);
    EXPECT_EQ(stats.SlaveCount(1, RecordOutcome::Ok), 6);
    EXPECT_DOUBLE_EQ(stats.SlavePercentileMs(1, 99), 40.0);
}

}  // namespace
}  // namespace tarvo::test
