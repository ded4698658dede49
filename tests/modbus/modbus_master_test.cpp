// The master's transaction on a scripted line: retries and their status
// texts, time-outs, stray bytes, exception and overlong replies, abort, a
// closed port, the bus-idle wait and the log; the texts in English.
#include <gmock/gmock.h>

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "MasterFixture.h"
#include "language/AppLanguage.h"
#include "modbus/MasterTexts.h"
#include "modbus/SystemClock.h"

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

const std::string kTimeoutText = "仪表应答超时";

TEST_F(MasterTest, ForegroundReadShowsStatusAndLogsBothFrames) {
    port.Script({kReadReply, 5});
    int32_t r = -1;
    const float* v = ReadParam(&window, &r);
    ASSERT_EQ(v, values);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(values[0], 8.0f);
    EXPECT_THAT(port.Sent(), ElementsAre(kReadRequest));
    EXPECT_THAT(log.Texts(), ElementsAre("TX:" + LogHex(kReadRequest), "RX:" + LogHex(kReadReply)));
    EXPECT_EQ(log.lines[0].colour, kBlue);
    EXPECT_EQ(log.lines[1].colour, kFuchsia);
    EXPECT_THAT(panel.Captions(), ElementsAre("开始发送", "等待应答", ""));
    for (const auto& s : panel.shown) EXPECT_EQ(s.colour, Colour::ButtonFace());
    EXPECT_EQ(master.State(), kStateIdle);
}

TEST_F(MasterTest, SilentModuleIsAskedRetryCountPlusOneTimes) {
    int32_t r = -1;
    EXPECT_EQ(ReadParam(&window, &r), nullptr);
    EXPECT_EQ(r, kResultTimeout);
    EXPECT_EQ(port.Sent().size(), 6u);
    EXPECT_THAT(panel.Captions(), ElementsAre("开始发送", "第1次重试", "第2次重试", "第3次重试",
                                              "第4次重试", "第5次重试", ""));
    EXPECT_EQ(panel.shown[1].colour, kRed);
    EXPECT_EQ(panel.shown[5].colour, kRed);
    // The request line is written only once a first byte came.
    EXPECT_THAT(log.Texts(), ElementsAre("RX:", kTimeoutText));
    EXPECT_EQ(log.lines[1].colour, kRed);
    EXPECT_GE(ElapsedMs(), 6000);
    EXPECT_LT(ElapsedMs(), 6100);
}

TEST_F(MasterTest, WithoutRetriesTheWholeReplyHasOneTimeout) {
    master.SetRetryCount(0);
    port.Script({kReadReply, 1100});  // starts after the time-out
    int32_t r = -1;
    EXPECT_EQ(ReadParam(&window, &r), nullptr);
    EXPECT_EQ(r, kResultTimeout);
    EXPECT_EQ(port.Sent().size(), 1u);
    EXPECT_THAT(panel.Captions(), ElementsAre("等待应答", ""));
    EXPECT_THAT(log.Texts(), ElementsAre("TX:" + LogHex(kReadRequest), "RX:", kTimeoutText));
    EXPECT_LT(ElapsedMs(), 1010);
}

TEST_F(MasterTest, StrayFirstByteCausesResendAndIsDiscarded) {
    port.Script({Hex("55 66"), 2});
    port.Script({kReadReply, 2});
    int32_t r = -1;
    ASSERT_NE(ReadParam(&window, &r), nullptr);
    EXPECT_EQ(values[0], 8.0f);
    EXPECT_EQ(port.Sent().size(), 2u);
    EXPECT_THAT(panel.Captions(), ElementsAre("开始发送", "第1次重试", "等待应答", ""));
    EXPECT_EQ(log.Texts().back(), "RX:" + LogHex(kReadReply));
}

// A complete frame that does not answer the request (a stray reply to an
// earlier request, a damaged frame) is a failed try like a missing answer:
// logged as discarded, the request sent again.
TEST_F(MasterTest, AReplyThatDoesNotAnswerTheRequestIsOneFailedTry) {
    struct Case {
        const char* name;
        std::vector<uint8_t> first;
    };
    const Case cases[] = {
        // An identity read's reply; the first nine bytes are taken, the
        // rest is thrown away before the re-send.
        {"another request's longer reply",
         WithCrc("01 67 10 4B 56 54 37 34 32 2D 31 33 36 00 00 00 00 00 00")},
        {"a damaged reply", Hex("01 67 04 41 00 00 00 2B E6")},
        {"an exception of another function", WithCrc("01 E6 02")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPort line(&clock);
        LogRecorder lines;
        PanelRecorder shown;
        TModbusMaster m(&line, &shown, 256, 256, 5000, &lines, &clock);
        m.SetRetryCount(5);
        line.Script({c.first, 2});
        line.Script({kReadReply, 2});
        int32_t r = -1;
        ASSERT_NE(m.ReadParamValues(&window, 1, &r, 1, 9752, values), nullptr) << r;
        EXPECT_EQ(values[0], 8.0f);
        EXPECT_THAT(line.Sent(), ElementsAre(kReadRequest, kReadRequest));
        EXPECT_THAT(shown.Captions(), ::testing::Contains("第1次重试"));
        const std::vector<std::string> texts = lines.Texts();
        EXPECT_EQ(texts.back(), "RX:" + LogHex(kReadReply));
        EXPECT_EQ(texts[1].rfind("RX(丢弃):" + LogHex({c.first.begin(), c.first.begin() + 5}), 0),
                  0u)
            << texts[1];
        for (const auto& text : texts) EXPECT_EQ(text.find("错误"), std::string::npos) << text;
    }
}

TEST_F(MasterTest, ANonAnswerInTheLastTryIsTheResult) {
    master.SetRetryCount(1);
    const std::vector<uint8_t> damaged = Hex("01 67 04 41 00 00 00 2B E6");
    port.Script({damaged, 2});
    port.Script({damaged, 2});
    int32_t r = -1;
    EXPECT_EQ(ReadParam(&window, &r), nullptr);
    EXPECT_EQ(r, kResultCrc);
    EXPECT_EQ(port.Sent().size(), 2u);
    EXPECT_EQ(log.Texts().back(), ResultText(kResultCrc));
}

// Bytes still arriving from an earlier exchange (a slow line after a
// cancelled command) are one failed try, not one try each.
TEST_F(MasterTest, StrayBytesUseUpOneTryNotAll) {
    port.Script({std::vector<uint8_t>(40, 0x55), 2, 1000});  // a byte a millisecond
    port.RespondWith([](const std::vector<uint8_t>&) { return ScriptedReply{kReadReply, 5}; });
    int32_t r = -1;
    ASSERT_NE(ReadParam(&window, &r), nullptr) << r;
    EXPECT_EQ(values[0], 8.0f);
    ASSERT_EQ(port.Sent().size(), 2u);
    EXPECT_GE(port.SentAt()[1] - port.SentAt()[0], 40 * 1000) << "the re-send waits out the noise";
}

TEST_F(MasterTest, BytesWaitingWhenThePortOpensAreLoggedAsDiscarded) {
    port.Arrive(kReadReply);
    ASSERT_EQ(master.OpenDevice("/dev/ttyUSB0", 19200, 0, 8, 0, 2), 1);
    EXPECT_THAT(log.Texts(), ElementsAre("RX(丢弃):" + LogHex(kReadReply)));
    port.Script({Hex("01 67 04 42 00 00 00 E6 6F"), 2});  // 32.0
    ASSERT_NE(ReadParam(&window, nullptr), nullptr);
    EXPECT_EQ(values[0], 32.0f);
}

TEST_F(MasterTest, ExceptionReplyEndsAfterFiveBytes) {
    port.Script({Hex("01 E7 02 EA 31"), 2, 100});
    int32_t r = -1;
    EXPECT_EQ(ReadParam(&window, &r), nullptr);
    EXPECT_EQ(r, 2);
    EXPECT_THAT(log.Texts(),
                ElementsAre("TX:" + LogHex(kReadRequest), "RX:01 E7 02 EA 31 ", "寄存器地址错误"));
    EXPECT_LT(ElapsedMs(), 50) << "did not wait for the four bytes a value reply would have";
}

TEST_F(MasterTest, SurplusBytesAreDroppedAtTheExpectedLength) {
    std::vector<uint8_t> longer = kReadReply;
    longer.insert(longer.end(), {0xAA, 0xBB});
    port.Script({longer, 2});
    int32_t r = -1;
    ASSERT_NE(ReadParam(&window, &r), nullptr);
    EXPECT_EQ(values[0], 8.0f);
    EXPECT_EQ(log.Texts().back(), "RX:" + LogHex(kReadReply));
}

// A read of ten values at 19200: its 45-character reply comes a character
// every 573 µs (as a paced line or a converter without a latency timer
// delivers it). The master sleeps through what the reply still lacks
// instead of waking for each piece, never reads a port that has nothing,
// and still takes the reply whole; cut short, it ends at its time-out.
TEST_F(MasterTest, AReplyUnderWayCostsFewWakesAndKeepsItsTimeOut) {
    ASSERT_EQ(master.OpenPort(33, 19200, 1, 8, 0, 0), 1);
    std::vector<uint8_t> reply = {0x01, 0x67, 40};
    for (int v = 0; v < 10; ++v) reply.insert(reply.end(), {0x41, 0x00, 0x00, 0x00});  // 8.0
    const uint16_t crc = ModbusCrc16(0xFFFF, reply.data(), reply.size());
    reply.insert(reply.end(), {uint8_t(crc & 0xFF), uint8_t(crc >> 8)});
    constexpr int kCharacterUs = 573;  // 11 bits at 19200 Bd
    constexpr int kTimeoutMs = 1000;
    master.SetTimeout(kTimeoutMs);
    master.SetRetryCount(0);

    port.Script({reply, 3, kCharacterUs});
    const int wakesBefore = port.waits + clock.sleeps;
    const int emptyBefore = port.emptyReads;
    const int64_t begun = clock.Micros();
    int32_t r = -1;
    ASSERT_NE(master.ReadParamValues(&thread, 1, &r, 10, 9752, values), nullptr);
    EXPECT_EQ(r, kResultOk);
    EXPECT_EQ(values[9], 8.0f);
    EXPECT_EQ(port.emptyReads - emptyBefore, 1)
        << "only the look for stale input before the request";
    // The waits before the request, the first byte, one sleep through the
    // 44 that follow: 7; sleeping 5 ms at a time it took 12, and an empty
    // read after each piece.
    EXPECT_LE(port.waits + clock.sleeps - wakesBefore, 7);
    // Taken when its last byte came, not a sleep later.
    EXPECT_LE(clock.ElapsedMs(begun), 3 + 45 * kCharacterUs / 1000.0 + 1);

    std::vector<uint8_t> cut(reply.begin(), reply.begin() + 20);
    port.Script({cut, 3, kCharacterUs});
    const int64_t cutBegun = clock.Micros();
    EXPECT_EQ(master.ReadParamValues(&thread, 1, &r, 10, 9752, values), nullptr);
    EXPECT_EQ(r, kResultTimeout);
    EXPECT_GE(clock.ElapsedMs(cutBegun), kTimeoutMs);
    EXPECT_LE(clock.ElapsedMs(cutBegun), 3 + kTimeoutMs + 2);
}

// The sleep through a reply under way on the real clock: a stop (SetAbort,
// CancelForeground wake it) ends it at once, and a wake that comes just
// before the sleep still ends it; one wake ends one sleep. Margins are wide:
// the machine may be loaded.
TEST(WakeSignalTest, AWakeEndsOneSleepAtOnce) {
    using Clock = std::chrono::steady_clock;
    auto msSince = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    SystemClock clock;
    WakeSignal wake;
    Clock::time_point t0 = Clock::now();
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        wake.Wake();
    });
    clock.SleepUnlessWoken(5.0, wake);
    stopper.join();
    EXPECT_LT(msSince(t0), 1000);

    wake.Wake();
    t0 = Clock::now();
    clock.SleepUnlessWoken(5.0, wake);
    EXPECT_LT(msSince(t0), 1000) << "a wake before the sleep was lost";
    t0 = Clock::now();
    clock.SleepUnlessWoken(0.03, wake);
    EXPECT_GE(msSince(t0), 29) << "one wake ended two sleeps";
}

// The reply to the first request comes after its time-out; the second
// request must wait it out and throw it away, then get its own answer.
TEST_F(MasterTest, LateReplyIsDiscardedAndLoggedNotTakenForTheNextAnswer) {
    for (uint8_t retries : {0, 5}) {
        SCOPED_TRACE(int(retries));
        master.SetRetryCount(retries);
        log.lines.clear();
        const std::vector<uint8_t> other = Hex("01 67 04 42 00 00 00 E6 6F");  // 32.0
        if (retries == 0) {
            port.Script({kReadReply, 1400});
        } else {
            // The first attempt's reply answers the re-send; the re-send's
            // own reply comes late, during the next request's wait.
            port.Script({kReadReply, 1400});
            port.Script({kReadReply, 1400});
        }
        port.Script({other, 5});
        int32_t r = -1;
        const float* first = ReadParam(&window, &r);
        EXPECT_EQ(r, retries == 0 ? kResultTimeout : kResultOk);
        if (first) EXPECT_EQ(values[0], 8.0f);
        const size_t sentBefore = port.Sent().size();
        ASSERT_NE(ReadParam(&window, &r, 9754), nullptr);
        EXPECT_EQ(values[0], 32.0f);
        EXPECT_EQ(port.Sent().size(), sentBefore + 1);
        EXPECT_THAT(log.Texts(), ::testing::Contains("RX(丢弃):" + LogHex(kReadReply)));
        // The line was silent for a whole time-out before the next request.
        const auto at = port.SentAt();
        EXPECT_GE(at.back() - at[at.size() - 2], 1400 * 1000 + 1000 * 1000);
    }
}

// A gateway's connection made again after seconds away (ser2net saying
// "Device open failure" meanwhile): bytes that come on the new connection
// are thrown away, but they are no measure of how late this module answers.
// Measured from the last request of the old connection they made the first
// request wait seconds of silence (up to ten).
TEST_F(MasterTest, APortOpenedAgainDoesNotWaitOutTheTimeSinceTheLastRequest) {
    master.SetRetryCount(0);
    port.ScriptSilence();
    int32_t r = -1;
    EXPECT_EQ(ReadParam(&window, &r), nullptr);
    clock.AdvanceMs(6000);
    // A first connection says something and is closed by the gateway.
    ASSERT_EQ(master.OpenDevice("tcp://127.0.0.1:4001", 19200, 1, 8, 0, 2), 1);
    port.Arrive(Hex("44 65 76 69 63 65"));  // "Device"
    port.OnWait([&] { port.SetActive(false); });
    EXPECT_EQ(ReadParam(&window, &r), nullptr);
    EXPECT_EQ(r, kResultPortClosed);
    EXPECT_THAT(log.Texts(), ::testing::Contains("RX(丢弃):44 65 76 69 63 65 "));
    // The next one works.
    port.OnWait({});
    ASSERT_EQ(master.OpenDevice("tcp://127.0.0.1:4001", 19200, 1, 8, 0, 2), 1);
    port.Script({kReadReply, 2});
    const int64_t opened = clock.Micros();
    ASSERT_NE(ReadParam(&window, &r), nullptr);
    // At most a time-out of silence, as after any unanswered request.
    EXPECT_LT(port.SentAt().back() - opened, 1000 * 1000 + 20 * 1000);
}

// A late reply of another slave carries its address and cannot pass for the
// answer, so a scan over addresses does not wait for it.
TEST_F(MasterTest, AfterASilentSlaveAnotherAddressIsAskedAfterTheGapOnly) {
    master.SetRetryCount(0);
    port.ScriptSilence();
    int32_t r = -1;
    EXPECT_EQ(master.ReadParamValues(&window, 1, &r, 1, 9752, values), nullptr);
    EXPECT_EQ(r, kResultTimeout);
    port.ScriptSilence();
    EXPECT_EQ(master.ReadParamValues(&window, 2, &r, 1, 9752, values), nullptr);
    const auto at = port.SentAt();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_LT(at[1] - at[0], 1000 * 1000 + 20 * 1000);
}

// An unanswered request's reply is late against the time-out it was sent
// with: after a short probe (a scan), a request at the settings' long
// time-out goes out without first waiting that long for silence.
TEST_F(MasterTest, AfterAShortSilentRequestTheQuietWaitIsThatRequestsTimeOut) {
    master.SetRetryCount(0);
    master.SetTimeout(30);
    port.ScriptSilence();
    int32_t r = -1;
    EXPECT_EQ(ReadParam(&window, &r), nullptr);
    EXPECT_EQ(r, kResultTimeout);
    master.SetTimeout(1000);
    port.Script({kReadReply, 2});
    ASSERT_NE(ReadParam(&window, &r), nullptr);
    const auto at = port.SentAt();
    ASSERT_EQ(at.size(), 2u);
    // Its 30 ms time-out, then 30 ms of silence; not 1000 ms.
    EXPECT_GE(at[1] - at[0], 60 * 1000);
    EXPECT_LT(at[1] - at[0], 100 * 1000);
}

TEST_F(MasterTest, SurplusOfAGoodReplyIsDiscardedBeforeTheNextRequest) {
    std::vector<uint8_t> longer = kReadReply;
    longer.insert(longer.end(), {0xAA, 0xBB});
    port.Script({longer, 2});
    port.Script({kReadReply, 2});
    ASSERT_NE(ReadParam(&window, nullptr), nullptr);
    ASSERT_NE(ReadParam(&window, nullptr), nullptr);
    EXPECT_THAT(log.Texts(), ::testing::Contains("RX(丢弃):AA BB "));
    EXPECT_LT(ElapsedMs(), 20) << "a good reply needs no quiet wait";
}

struct WriteCase {
    const char* name;
    std::vector<uint8_t> reply;
    int32_t returned;
    std::string errorLine;  // empty: no error line
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class MasterWriteTest : public MasterTest, public ::testing::WithParamInterface<WriteCase> {};

// Without retries the first byte is part of the reply, so every check of the
// reply is reachable, the slave address included.
TEST_P(MasterWriteTest, ResultCodeAndLog) {
    const WriteCase& c = GetParam();
    master.SetRetryCount(0);
    port.Script({c.reply, 3});
    EXPECT_EQ(Write(&window), c.returned);
    EXPECT_THAT(port.Sent(), ElementsAre(kWriteRequest));
    std::vector<std::string> expected = {"TX:" + LogHex(kWriteRequest), "RX:" + LogHex(c.reply)};
    if (!c.errorLine.empty()) expected.push_back(c.errorLine);
    EXPECT_EQ(log.Texts(), expected);
    if (!c.errorLine.empty()) {
        EXPECT_EQ(log.lines.back().colour, kRed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, MasterWriteTest,
    ::testing::Values(
        WriteCase{"Echoed", kWriteEcho, 1, ""},
        WriteCase{"EchoOfOtherStart", WithCrc("01 66 46 02 00 02"), -14, "仪表应答格式错误"},
        WriteCase{"CrcSwapped", Hex("01 66 46 00 00 02 4B 9D"), -15, ResultText(15)},
        WriteCase{"OtherSlave", WithCrc("02 66 46 00 00 02"), -12, "仪表应答错误，错误代码 = 12"},
        WriteCase{"ExceptionThree", WithCrc("01 E6 03"), -3, "寄存器数量错误"},
        WriteCase{"ExceptionFour", WithCrc("01 E6 04"), -4, "仪表操作错误"},
        WriteCase{"OtherFunction", WithCrc("01 65 46 00 00 02"), -11,
                  "仪表应答错误，错误代码 = 11"},
        WriteCase{"LengthDisagrees", WithCrc("01 67 09 00 00 00"), -13,
                  "仪表应答错误，错误代码 = 13"},
        WriteCase{"Incomplete", Hex("01 66 46 00"), -16, kTimeoutText}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterTest, AbortEndsEveryTransactionAtItsFirstWait) {
    master.SetAbort(true);
    int32_t r = -1;
    EXPECT_EQ(ReadParam(&window, &r), nullptr);
    EXPECT_EQ(r, kResultAborted);
    EXPECT_EQ(Write(&window), -4);
    // The hand-over to the port comes before the first abort test.
    EXPECT_EQ(port.Sent().size(), 2u);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(master.Aborted());
    EXPECT_EQ(master.State(), kStateIdle);

    master.SetBusIdleWait(true);
    EXPECT_EQ(Write(&window), -4);
    EXPECT_EQ(port.Sent().size(), 2u) << "the bus-idle wait comes first";
}

TEST_F(MasterTest, AbortIsNoticedWithinAFewMilliseconds) {
    int waits = 0;
    port.OnWait([&] {
        if (++waits == 3) master.SetAbort(true);
    });
    int32_t r = -1;
    EXPECT_EQ(ReadParam(&window, &r), nullptr);
    EXPECT_EQ(r, kResultAborted);
    EXPECT_LE(ElapsedMs(), 3 * 4 + 1);
    EXPECT_TRUE(log.lines.empty());
}

// A cancel must never read as a module's answer (exception 4 is "仪表操作错误"),
// and says whether the request had gone out (a write may then have taken
// effect); the closing window's abort keeps its 4 and reports nothing.
TEST_F(MasterTest, ACancelEndsWithAResultOfItsOwnAndTheAbortKeepsFour) {
    struct Case {
        const char* name;
        bool abort;
        int32_t result;     // of the read the flag ends while its reply is awaited
        int32_t following;  // of the write after it
        size_t sentInAll;   // a cancel refuses that write; an abort sends it once
    };
    for (const Case& c : {Case{"cancel", false, kResultCancelledUnanswered, kResultCancelled, 1},
                          Case{"abort", true, kResultAborted, kResultAborted, 2}}) {
        SCOPED_TRACE(c.name);
        ScriptedPort line(&clock);
        TModbusMaster m(&line, &panel, 256, 256, 5000, &log, &clock);
        m.SetRetryCount(5);
        log.lines.clear();
        int waits = 0;
        line.OnWait([&] {
            if (++waits != 3) return;
            if (c.abort)
                m.SetAbort(true);
            else
                m.CancelForeground(true);
        });
        int32_t r = -1;
        EXPECT_EQ(m.ReadParamValues(&window, 1, &r, 1, 9752, values), nullptr);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(m.WriteParamValue(&window, 1, 17.0f, 17920), -c.following);
        EXPECT_EQ(line.Sent().size(), c.sentInAll);
        EXPECT_TRUE(log.lines.empty());
    }
    for (int32_t cancel : {kResultCancelled, kResultCancelledUnanswered}) {
        EXPECT_GT(cancel, 255) << "beyond every exception code a reply can carry";
        EXPECT_EQ(ResultText(cancel).rfind("已取消", 0), 0u);
    }
}

TEST_F(MasterTest, ClosedPortFailsAtOnceWithoutLog) {
    port.SetActive(false);
    EXPECT_EQ(Write(&window), -200);
    EXPECT_TRUE(port.Sent().empty());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(panel.shown.empty());
}

// A gateway ending its connection while the reply is awaited: the port is
// closed, with or without retries; never 4, which a module's exception 4
// ("仪表操作错误") reads as.
TEST_F(MasterTest, PortClosingWhileAwaitingReplyEndsAsAClosedPort) {
    for (uint8_t retries : {0, 5}) {
        master.SetRetryCount(retries);
        port.SetActive(true);
        int waits = 0;
        port.OnWait([&] {
            if (++waits == 2) port.SetActive(false);
        });
        const int64_t before = clock.Micros();
        EXPECT_EQ(Write(&window), -kResultPortClosed) << int(retries);
        EXPECT_LT(clock.ElapsedMs(before), 20);
        // Nothing is under way any more: the panel no longer says a request is.
        ASSERT_FALSE(panel.Captions().empty());
        EXPECT_EQ(panel.Captions().back(), "") << int(retries);
    }
}

TEST_F(MasterTest, BusNeverIdleEndsAfterOneTimeoutWithNothingSent) {
    master.SetBusIdleWait(true);
    port.SetDsr(false);
    EXPECT_EQ(Write(&window), -16);
    EXPECT_TRUE(port.Sent().empty());
    EXPECT_THAT(panel.Captions(), ElementsAre("等待总线空闲", ""));
    EXPECT_EQ(panel.shown[0].colour, kYellow);
    EXPECT_THAT(log.Texts(), ElementsAre("RX:", kTimeoutText));
    EXPECT_GE(ElapsedMs(), 1000);
    EXPECT_LT(ElapsedMs(), 1010);
}

TEST_F(MasterTest, IdleBusLetsTheRequestGo) {
    master.SetBusIdleWait(true);
    port.Script({kWriteEcho, 2});
    EXPECT_EQ(Write(&window), 1);
    EXPECT_THAT(panel.Captions(), ElementsAre("等待总线空闲", "开始发送", "等待应答", ""));
}

TEST_F(MasterTest, BackgroundTransactionsLeavePanelAndLogAlone) {
    port.ScriptSilence(6);
    int32_t r = -1;
    EXPECT_EQ(ReadParam(&thread, &r), nullptr);
    EXPECT_EQ(r, kResultTimeout);
    port.Script({kWriteEcho, 2});
    EXPECT_EQ(Write(&thread), 1);
    EXPECT_TRUE(panel.shown.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MasterTest, NullCallerIsForeground) {
    port.Script({kWriteEcho, 2});
    EXPECT_EQ(Write(nullptr), 1);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(MasterTest, FiveThousandAndFirstLineClearsTheLog) {
    for (int i = 0; i < 4999; ++i) log.AppendLine("x", kBlue);
    port.Script({kWriteEcho, 2});
    ASSERT_EQ(Write(&window), 1);
    // TX made it 5000 (kept), RX made it 5001: everything went, RX included.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(log.clearCalls, 1);
}

TEST_F(MasterTest, VisibleLogTakesFocusAfterEachLine) {
    port.Script({kWriteEcho, 2});
    port.Script({kWriteEcho, 2});
    ASSERT_EQ(Write(&window), 1);
    EXPECT_EQ(log.focusCalls, 0);
    log.visible = true;
    ASSERT_EQ(Write(&window), 1);
    EXPECT_EQ(log.focusCalls, 2);
}

TEST_F(MasterTest, LogTargetCanBeSwitchedAndRemoved) {
    LogRecorder other;
    master.SetLogTarget(&other);
    port.Script({kWriteEcho, 2});
    ASSERT_EQ(Write(&window), 1);
    EXPECT_EQ(other.lines.size(), 2u);
    master.SetLogTarget(nullptr);
    port.Script({kWriteEcho, 2});
    ASSERT_EQ(Write(&window), 1);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(other.lines.size(), 2u);
}

// The panel's and the log's texts with the English catalogue in force; the
// hex after "TX:"/"RX:" is the same in both languages.
class EnglishMasterTest : public MasterTest {
  protected:
    void SetUp() override {
        MasterTest::SetUp();
        ASSERT_TRUE(ApplyLanguage(Language::English));
    }
    void TearDown() override { ApplyLanguage(Language::Chinese); }
    // Any Chinese character left in UTF-8 text (lead bytes of U+3000..U+9FFF
    // and the full-width forms).
    static bool HasChinese(const std::string& text) {
        for (unsigned char c : text)
            if (c >= 0xE3 && c <= 0xEF) return true;
        return false;
    }
    int argc = 1;
    char name[12] = "modbus_test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

TEST_F(EnglishMasterTest, StatusRetriesAndTimeOut) {
    master.SetRetryCount(2);
    master.SetBusIdleWait(true);
    int32_t r = -1;
    EXPECT_EQ(ReadParam(&window, &r), nullptr);
    EXPECT_EQ(r, kResultTimeout);
    EXPECT_THAT(panel.Captions(),
                ElementsAre("Waiting for idle bus", "Sending", "Waiting for idle bus", "Retry 1",
                            "Waiting for idle bus", "Retry 2", ""));
    EXPECT_EQ(panel.shown[3].colour, kRed);
    EXPECT_THAT(log.Texts(), ElementsAre("RX:", "Reply timeout"));
}

TEST_F(EnglishMasterTest, DiscardedBytesAndFailedResults) {
    port.Script({WithCrc("01 E6 02"), 2});  // an exception of another function: sent again
    port.Script({kReadReply, 2});
    int32_t r = -1;
    ASSERT_NE(ReadParam(&window, &r), nullptr) << r;
    EXPECT_THAT(log.Texts(), ElementsAre("TX:" + LogHex(kReadRequest),
                                         "RX(discarded):" + LogHex(WithCrc("01 E6 02")),
                                         "TX:" + LogHex(kReadRequest), "RX:" + LogHex(kReadReply)));
    EXPECT_THAT(panel.Captions(), ::testing::Contains("Retry 1"));
    for (int32_t code : std::initializer_list<int32_t>{2, 3, 4, 14, 15, 16, kResultCancelled,
                                                       kResultCancelledUnanswered, 12}) {
        const std::string text = ResultText(code);
        EXPECT_FALSE(text.empty() || HasChinese(text)) << code << ": " << text;
    }
    EXPECT_EQ(ResultText(-12), "Reply error, error code = -12");
}

}  // namespace
}  // namespace tarvo::test
