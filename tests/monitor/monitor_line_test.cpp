// The monitor on a line of the project's own: a master and five slaves with
// every function, exceptions, silences, damaged replies and noise, replayed
// into a pty and over TCP in pieces of 1-64 bytes with gaps, pieces ending
// mid-frame. Every byte that came back is counted at the far end.
#include <gtest/gtest.h>

#include "GatewayEnd.h"
#include "LineFeeder.h"
#include "MonitorRun.h"
#include "modbus/PtyPair.h"
#include "module/LineMaster.h"
#include "net/NetEndpoint.h"

namespace tarvo::test {
namespace {

// The limit, in milliseconds, for WaitSettled in most tests here. The rate-search tests pass their
// own.
constexpr int kSettleMs = 10000;

// Builds a serial line on the pty's slave side. Every other field keeps BusLine's default.
BusLine PtyLine(const PtyPair& pty, uint32_t rate, Parity parity) {
    BusLine line;
    line.port = pty.SlavePath();
    line.format.baudRate = rate;
    line.format.parity = parity;
    return line;
}

// At least 10,000 frames.
ReplayLine TenThousandFrames(uint32_t seed) {
    ReplayLine line = MakeReplayLine({seed, 5600});
    // This is EXPECT, not ASSERT: a short replay is reported but still streamed and scored.
    EXPECT_GE(WholeFrames(line), 10000);
    return line;
}

// The score is judged as a whole. With 10,000 frames, 99.9% lets at most 10 go unrecovered. Every
// request/reply pair must match, no frame may be misread, and at most one false frame is allowed.
void ExpectRecovered(const ReplayLine& line, const std::vector<HeardRecord>& heard) {
    const ReplayScore s = ScoreReplay(line, heard);
    ::testing::Test::RecordProperty("frames", s.frames);
    ::testing::Test::RecordProperty("recovered", s.recovered);
    EXPECT_GE(s.RecoveredPercent(), 99.9) << s.recovered << " of " << s.frames;
    EXPECT_EQ(s.pairsMatched, s.pairs);
    EXPECT_EQ(s.wrong, 0);
    EXPECT_LE(s.falseFrames, 1);
    // These three make sure the replay really held silences, unasked replies and noise, so those
    // paths were scored too.
    EXPECT_GT(s.unanswered, 0);
    EXPECT_GT(s.unasked, 0);
    EXPECT_GT(s.noise, 0);
}

TEST(LineMonitor, RecoversAReplayedLineFromAPtyAndWritesNothingToIt) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    LineMonitor monitor(kModuleRecordCapacity);
    const BusLine line = PtyLine(pty, 19200, Parity::Even);
    // Passing false listens at the given format. The FindLine tests pass true and a limit to
    // search for the settings instead.
    ASSERT_TRUE(monitor.Start(line, false));
    ASSERT_EQ(WaitSettled(monitor, kSettleMs), MonitorState::Listening);

    const ReplayLine replay = TenThousandFrames(11);
    LineFeeder feeder(pty.MasterFd(), LineSerialSettings(line.format, ""), true);
    feeder.Stream(replay, FeedOptions{});
    const long sent = static_cast<long>(LineBytes(replay).size());
    const std::vector<HeardRecord> heard = StopAfter(monitor, sent, 60000);

    // The monitor must count every byte fed into the pty, no more and no fewer.
    EXPECT_EQ(monitor.Status().counts.bytes, sent);
    ExpectRecovered(replay, heard);
    // Counted at the far end of the line, after the port was closed too.
    EXPECT_EQ(feeder.BytesBack(), 0);

    // The modules' catalogues, from their identity registers as they passed.
    EXPECT_EQ(monitor.FirmwareOf(1), 136);
    EXPECT_EQ(monitor.FirmwareOf(2), 134);
    EXPECT_EQ(monitor.FirmwareOf(7), 140);
    EXPECT_EQ(monitor.FirmwareOf(3), 0);
    EXPECT_EQ(monitor.IdentityOf(2), "KVT742-6AI-134");
    // Per slave: how often it was asked, how fast it answered.
    const std::vector<SlaveSummary> figures = monitor.Figures();
    // One summary for each of the replay's five slaves.
    ASSERT_EQ(figures.size(), 5u);
    for (const SlaveSummary& s : figures) {
        EXPECT_GT(s.exchanges, 0);
        EXPECT_GT(s.unanswered, 0) << int(s.slave);
        EXPECT_GT(s.exceptions, 0) << int(s.slave);
        EXPECT_GE(s.responseP99Ms, s.responseP50Ms);
        EXPECT_GT(s.pollMs, 0);
    }
}

TEST(LineMonitor, ListensToAGatewayWithoutSendingItAByte) {
    GatewayEnd gateway;
    BusLine line;
    line.link = LinkKind::RtuTcp;
    line.host = "127.0.0.1";
    line.tcpPort = gateway.Port();
    LineMonitor monitor(kModuleRecordCapacity);
    ASSERT_TRUE(monitor.Start(line, false));
    // The monitor is the client, so it must be started before the gateway can accept its
    // connection.
    const int fd = gateway.Accept();
    ASSERT_GE(fd, 0);
    ASSERT_EQ(WaitSettled(monitor, kSettleMs), MonitorState::Listening);

    const ReplayLine replay = TenThousandFrames(12);
    // No serial settings apply to a socket.
    LineFeeder feeder(fd, {}, false);
    FeedOptions quick;
    // Caps the gaps between pieces at 2 ms so the 10,000 frames stream quickly over TCP.
    quick.maxGapMicros = 2000;
    feeder.Stream(replay, quick);
    const std::vector<HeardRecord> heard =
        StopAfter(monitor, static_cast<long>(LineBytes(replay).size()), 60000);
    ExpectRecovered(replay, heard);
    EXPECT_EQ(feeder.BytesBack(), 0);
}

// Start returns true even when the line cannot be heard. The failure shows only in the state it
// settles in.
TEST(LineMonitor, SaysWhenThereIsNoLineToHear) {
    BusLine modbusTcp;
    modbusTcp.link = LinkKind::ModbusTcp;
    modbusTcp.host = "127.0.0.1";
    LineMonitor monitor(16);
    ASSERT_TRUE(monitor.Start(modbusTcp, false));
    EXPECT_EQ(WaitSettled(monitor, kSettleMs), MonitorState::OpenFailed);

    BusLine missing;
    missing.port = "/dev/tarvo-no-such-port";
    // The same monitor is started again with another line after its first failure.
    ASSERT_TRUE(monitor.Start(missing, false));
    EXPECT_EQ(WaitSettled(monitor, kSettleMs), MonitorState::OpenFailed);
    EXPECT_EQ(monitor.Status().portError, "No such file or directory");
}

TEST(LineMonitor, EndsWhenThePortGoesAway) {
    PtyPair pty;
    LineMonitor monitor(16);
    ASSERT_TRUE(monitor.Start(PtyLine(pty, 9600, Parity::None), false));
    ASSERT_EQ(WaitSettled(monitor, kSettleMs), MonitorState::Listening);
    // Closing the master side takes the port away under the monitor, which must report it as lost
    // within 5 s.
    pty.CloseMaster();
    EXPECT_TRUE(WaitFor([&] { return monitor.Status().state == MonitorState::PortLost; }, 5000));
}

// --- the line's settings found from its traffic -------------------------

struct Format {
    uint32_t rate;
    Parity parity;
};

class FindLine : public ::testing::TestWithParam<Format> {};

TEST_P(FindLine, FindsTheRateAndParityOfALinePolledEvery100Ms) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    LineFormat truth;
    truth.baudRate = GetParam().rate;
    truth.parity = GetParam().parity;
    // The user's guess: the module's factory settings.
    LineMonitor monitor(kModuleRecordCapacity);
    // The search starts from the factory rate and parity, whatever the line really uses.
    ASSERT_TRUE(monitor.Start(PtyLine(pty, kFactoryBaudRate, kFactoryParity), true, 60000000));
    // Polling starts only once the monitor has left Opening, so its search hears the traffic from
    // the first poll.
    ASSERT_TRUE(WaitFor([&] { return monitor.Status().state != MonitorState::Opening; }, 5000));
    // The 100000 here is the 100 ms in the test's name.
    PollingLine polling(pty.MasterFd(), LineSerialSettings(truth, ""), 100000);
    ASSERT_EQ(WaitSettled(monitor, 60000), MonitorState::Listening);
    const MonitorStatus status = monitor.Status();
    EXPECT_EQ(status.format.baudRate, truth.baudRate);
    EXPECT_EQ(status.format.parity, truth.parity);
    RecordProperty("seconds", std::to_string(status.search.seconds));
    // What is heard after is heard whole.
    const long before = monitor.Status().counts.exchanges;
    // After the search, three more exchanges must be counted within 5 s, about 0.3 s of polls at
    // 100 ms.
    EXPECT_TRUE(WaitFor([&] { return monitor.Status().counts.exchanges >= before + 3; }, 5000));
    monitor.Stop();
    EXPECT_EQ(polling.BytesBack(), 0);
}

// One case for each rate in kLineRates and each of the three parities. Each case is named by its
// rate followed by ParityLetter's letter.
INSTANTIATE_TEST_SUITE_P(Monitor, FindLine, ::testing::ValuesIn([] {
                             std::vector<Format> all;
                             for (uint32_t rate : kLineRates)
                                 for (Parity p : {Parity::None, Parity::Even, Parity::Odd})
                                     all.push_back({rate, p});
                             return all;
                         }()),
                         [](const auto& info) {
                             return std::to_string(info.param.rate) +
                                    ParityLetter(info.param.parity);
                         });

TEST(FindLine, SaysASilentLineIsSilent) {
    PtyPair pty;
    LineMonitor monitor(16);
    ASSERT_TRUE(monitor.Start(PtyLine(pty, 19200, Parity::Even), true, 1500000));
    // With no byte heard, the search must end in NotFound after trying more than one setting.
    EXPECT_EQ(WaitSettled(monitor, 10000), MonitorState::NotFound);
    EXPECT_EQ(monitor.Status().search.bytesHeard, 0);
    EXPECT_GT(monitor.Status().search.tried, 1);
}

}  // namespace
}  // namespace tarvo::test
