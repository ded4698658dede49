// Opening the port through the engine, the silent interval before a request
// and the delay.
#include <gmock/gmock.h>
#include <time.h>

#include <chrono>

#include "MasterFixture.h"
#include "serial/PortNames.h"

namespace tarvo::test {
namespace {

// The first three fields are what is passed to OpenPort; gapMs is the InterFrameGapMs expected
// afterwards.
struct GapCase {
    uint32_t baud;
    uint8_t stopBits;
    uint16_t delayBeforeSend;
    int gapMs;
};

TEST_F(MasterTest, OpenPortComputesTheSilentInterval) {
    // The gap falls as the rate rises and never goes below 1 ms in this table. Stop-bits code 2
    // raises 9600's 4 to 5. A delay before send larger than the computed gap replaces it, so 10 at
    // 115200 gives 10, while a delay of 1 at 9600 leaves 4.
    const GapCase cases[] = {
        {9600, 0, 0, 4}, {19200, 0, 0, 2}, {38400, 0, 0, 1},    {500000, 0, 0, 1},
        {9600, 2, 0, 5}, {9600, 0, 1, 4},  {115200, 0, 10, 10}, {336000, 1, 0, 1},
    };
    for (const GapCase& c : cases) {
        ASSERT_EQ(master.OpenPort(33, c.baud, c.delayBeforeSend, 8, c.stopBits, 0), 1);
        EXPECT_EQ(master.InterFrameGapMs(), c.gapMs) << c.baud << " " << int(c.stopBits);
        EXPECT_EQ(port.lastSettings.baudRate, c.baud);
    }
}

TEST_F(MasterTest, OpenPortPassesSettingsAndClearsBuffers) {
    // With the port already inactive, reopening needs no close, but the buffers are still cleared
    // once.
    port.SetActive(false);
    ASSERT_EQ(master.OpenPort(33, 57600, 1, 8, 2, 2), 1);
    EXPECT_EQ(port.lastSettings.device, PortDevicePath(33));
    EXPECT_EQ(port.lastSettings.byteSize, 8);
    EXPECT_EQ(port.lastSettings.stopBitsCode, 2);
    EXPECT_EQ(port.lastSettings.parityCode, 2);
    EXPECT_EQ(port.closeCalls, 0);
    EXPECT_EQ(port.clearBuffersCalls, 1);
}

TEST_F(MasterTest, ReopeningClosesFirstWithOneWaitPerAttempt) {
    ASSERT_TRUE(port.Active());
    // The fixture's port starts active, so OpenPort first closes it, and each close attempt is
    // followed by one 50 ms wait.
    ASSERT_EQ(master.OpenPort(33, 9600, 1, 8, 0, 0), 1);
    EXPECT_EQ(port.closeCalls, 1);
    EXPECT_EQ(port.openCalls, 1);
    EXPECT_GE(ElapsedMs(), 50);
    EXPECT_LT(ElapsedMs(), 51);
}

TEST_F(MasterTest, PortThatNeverClosesGivesMinusThree) {
    // A port that stays open is tried eleven times at 50 ms each, about 550 ms in total, before
    // giving up with -3 and never opening.
    port.SetStuckOpen(true);
    EXPECT_EQ(master.OpenPort(33, 9600, 1, 8, 0, 0), -3);
    EXPECT_EQ(port.closeCalls, 11);
    EXPECT_EQ(port.openCalls, 0);
    EXPECT_NEAR(ElapsedMs(), 550, 1);
}

TEST_F(MasterTest, OpenFailuresKeepTheReason) {
    port.SetOpenError("Device or resource busy");
    // An open that fails returns -2 and keeps the port's reason without clearing buffers. Settings
    // rejected before opening return -1 and still leave a reason.
    EXPECT_EQ(master.OpenPort(33, 9600, 1, 8, 0, 0), -2);
    EXPECT_EQ(master.LastPortError(), "Device or resource busy");
    EXPECT_EQ(port.clearBuffersCalls, 0);

    EXPECT_EQ(master.OpenPort(33, 9600, 1, 9, 0, 0), -1) << "nine data bits";
    EXPECT_EQ(master.OpenPort(33, 9600, 1, 8, 3, 0), -1) << "stop-bits code 3";
    EXPECT_EQ(master.OpenPort(33, 0, 1, 8, 0, 0), -1) << "no rate";
    EXPECT_FALSE(master.LastPortError().empty());
}

TEST_F(MasterTest, SilentIntervalPrecedesEveryRequest) {
    ASSERT_EQ(master.OpenPort(33, 9600, 1, 8, 0, 0), 1);
    port.Script({kReadReply, 0});
    port.Script({kReadReply, 0});
    ASSERT_NE(ReadParam(&window, nullptr), nullptr);
    ASSERT_NE(ReadParam(&window, nullptr), nullptr);
    const auto at = port.SentAt();
    ASSERT_EQ(at.size(), 2u);
    // The reply came at once, so the line went quiet when the first was sent.
    EXPECT_GE(at[1] - at[0], 4000);
    EXPECT_LT(at[1] - at[0], 4100);

    // Reopening with a delay before send of 10 ms makes that delay the spacing, which is longer
    // than the 4 ms gap.
    ASSERT_EQ(master.OpenPort(33, 9600, 10, 8, 0, 0), 1);
    port.Script({kReadReply, 0});
    ASSERT_NE(ReadParam(&window, nullptr), nullptr);
    const auto later = port.SentAt();
    port.Script({kReadReply, 0});
    ASSERT_NE(ReadParam(&window, nullptr), nullptr);
    EXPECT_GE(port.SentAt().back() - later.back(), 10000) << "delay before send wins";
}

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // This is CPU time of the calling thread only, so sleeping adds nearly nothing while a busy
    // wait would.
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

TEST(DelayMs, IsAccurateWithoutHoldingACore) {
    ScriptedPort unused(nullptr);
    TModbusMaster master(&unused, nullptr, 256, 256, 5000, nullptr);
    for (int ms : {0, 10, 50}) {
        const double cpu0 = ThreadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        master.DelayMs(ms);
        const double took =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        EXPECT_GE(took, ms);
        // Wake-up latency is tens of microseconds on an idle machine; the
        // bound leaves room for a build running beside the tests.
        EXPECT_LT(took, ms + 20.0) << ms;
        // Under 2 ms of CPU over a 50 ms delay shows DelayMs sleeps rather than spins.
        EXPECT_LT(ThreadCpuMs() - cpu0, 2.0) << ms;
    }
}

}  // namespace
}  // namespace tarvo::test
