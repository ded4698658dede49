/*
 * These tests drive TReadMeasurementThread through a FakeMaster and collect what it posts in a
 * RecordingSink. The FakeMaster records each read's slave, count, start and times, and can delay,
 * fail or hold a read at a gate. The fixture wires the thread to a shared PollIdleEvent and the
 * sink, and configures polling before each Start. Holding the gate lets a test catch the thread
 * mid-read and check pausing, idle signalling and termination. The read times give the period and
 * the minimum pause on the bus.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

#include "measurement/ReadMeasurementThread.h"

namespace tarvo {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The timing checks rest on lower bounds, which a loaded machine cannot
// break (sleeping never ends early); upper bounds are deliberately loose.
constexpr auto kPatience = std::chrono::seconds(5);

// Each read records its arguments together with start and end times, so the timing tests can
// measure start-to-start gaps and the pause from end to start.
struct ReadCall {
    uint8_t slave;
    uint8_t n;
    uint16_t start;
    bool background;
    Clock::time_point began;
    Clock::time_point ended;
};

// A master whose reads take a set time, may fail, and may be held at a gate.
class FakeMaster : public IRegisterAccess {
  public:
    // The read first marks itself in progress and notifies, so WaitUntilInRead can return. It then
    // waits while the gate is closed and takes the next scripted outcome. The delay is slept
    // outside the lock, so setters and Calls() stay responsive during a slow read.
    const float* ReadInputValues(ICaller* caller, uint8_t slave, int32_t*, uint8_t n,
                                 uint16_t start, float* dest) override {
        // Background is true only when a caller is given and that caller reports itself as
        // background.
        ReadCall call{slave,        n, start, caller != nullptr && caller->IsBackground(),
                      Clock::now(), {}};
        bool fail;
        milliseconds delay;
        {
            std::unique_lock lock(mutex_);
            inRead_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return gateOpen_; });
            fail = !outcomes_.empty() && !outcomes_.front();
            if (!outcomes_.empty()) outcomes_.pop_front();
            delay = delay_;
        }
        std::this_thread::sleep_for(delay);
        std::unique_lock lock(mutex_);
        const float base = value_ + (valuesTellSlave_ ? 100.0f * slave : 0.0f);
        // A failed read still fills dest with −1. That lets the tests see whether the thread ever
        // posts values from a failed read. For example, slave 5 with value 1 and
        // SetValuesTellSlave answers 501, 502, …
        for (int i = 0; i < n; ++i) dest[i] = fail ? -1.0f : base + i;
        call.ended = Clock::now();
        calls_.push_back(call);
        // inRead_ is cleared only after the call is recorded.
        inRead_ = false;
        return fail ? nullptr : dest;
    }
    const float* ReadParamValues(ICaller*, uint8_t, int32_t*, uint8_t, uint16_t, float*) override {
        return nullptr;
    }
    int32_t WriteParamValue(ICaller*, uint8_t, float, uint16_t) override { return -1; }
    bool Aborted() const override { return false; }

    void SetDelay(milliseconds delay) {
        std::lock_guard lock(mutex_);
        delay_ = delay;
    }
    // Each read answers value_ + i for value i.
    void SetValue(float value) {
        std::lock_guard lock(mutex_);
        value_ = value;
    }
    // Each read answers 100 * slave + value_ + i: whose reply a value came
    // from shows in it.
    void SetValuesTellSlave() {
        std::lock_guard lock(mutex_);
        valuesTellSlave_ = true;
    }
    // Scripts the next reads: true succeeds, false fails; then they succeed.
    void Script(std::initializer_list<bool> outcomes) {
        std::lock_guard lock(mutex_);
        outcomes_.assign(outcomes);
    }
    void CloseGate() {
        std::lock_guard lock(mutex_);
        gateOpen_ = false;
    }
    void OpenGate() {
        std::lock_guard lock(mutex_);
        gateOpen_ = true;
        changed_.notify_all();
    }
    // Returns false if no read begins within kPatience.
    bool WaitUntilInRead() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return inRead_; });
    }
    std::vector<ReadCall> Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    milliseconds delay_{0};
    float value_ = 1.0f;
    bool valuesTellSlave_ = false;
    std::deque<bool> outcomes_;
    bool gateOpen_ = true;
    bool inRead_ = false;
    std::vector<ReadCall> calls_;
};

class RecordingSink : public IMeasurementSink {
  public:
    void PostMeasurement(MeasurementMessage&& message) override {
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(message));
        posted_.notify_all();
    }
    // Returns false if fewer than count messages arrive within kPatience.
    bool WaitForCount(size_t count) {
        std::unique_lock lock(mutex_);
        return posted_.wait_for(lock, kPatience, [&] { return messages_.size() >= count; });
    }
    std::vector<MeasurementMessage> Messages() {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    size_t Count() {
        std::lock_guard lock(mutex_);
        return messages_.size();
    }

  private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<MeasurementMessage> messages_;
};

class PollingTest : public ::testing::Test {
  protected:
    // Sets up a single target with slave 7 and a 100 ms period by default, replacing any earlier
    // settings.
    void Configure(uint8_t valueCount, uint16_t interval = 100, uint8_t slave = 7) {
        PollSettings settings;
        settings.Master = &master;
        settings.PollInterval = interval;
        settings.Targets = {{slave, valueCount}};
        thread.ConfigurePolling(settings);
    }

    FakeMaster master;
    RecordingSink sink;
    PollIdleEvent idle;
    // thread is declared after master, sink and idle, so it is destroyed before the objects it
    // points to.
    TReadMeasurementThread thread{&idle, &sink};
};

TEST_F(PollingTest, ReadsAllValuesInOneBackgroundTransaction) {
    Configure(10);
    thread.Start();
    ASSERT_TRUE(sink.WaitForCount(1));
    const ReadCall call = master.Calls().front();
    EXPECT_EQ(call.slave, 7);
    EXPECT_EQ(call.n, 10);
    EXPECT_EQ(call.start, 0);
    EXPECT_TRUE(call.background);  // keeps the status panel and log out of it
    const MeasurementMessage first = sink.Messages().front();
    EXPECT_EQ(first.valid, 1u);
    ASSERT_EQ(first.values.size(), 10u);
    // The default value 1 plus index 9 gives 10.
    EXPECT_EQ(first.values[9], 10.0f);
}

TEST_F(PollingTest, ClampsAValueCountBeyondTheBuffer) {
    Configure(40);  // a module claiming 38 channels
    thread.Start();
    ASSERT_TRUE(sink.WaitForCount(1));
    // The read asks for kMeasurementCapacity values, not 40, and the message holds the same
    // number.
    EXPECT_EQ(master.Calls().front().n, kMeasurementCapacity);
    EXPECT_EQ(sink.Messages().front().values.size(), size_t{kMeasurementCapacity});
}

TEST_F(PollingTest, FailedReadPostsInvalidWithTheLastGoodValues) {
    // The script is consumed per read in order: the first read fails, the second succeeds, the
    // third fails.
    master.Script({false, true, false});
    master.SetValue(5.0f);
    Configure(3);
    thread.Start();
    ASSERT_TRUE(sink.WaitForCount(3));
    const auto messages = sink.Messages();
    // Before any good read the values are zeros, never the master's leftovers.
    EXPECT_EQ(messages[0].valid, 0u);
    EXPECT_EQ(messages[0].values, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(messages[1].valid, 1u);
    // These are 5, 6 and 7 from value 5 plus each index.
    EXPECT_EQ(messages[1].values, (std::vector<float>{5.0f, 6.0f, 7.0f}));
    EXPECT_EQ(messages[2].valid, 0u);
    // The third read failed and filled −1s, yet the message repeats the last good values.
    EXPECT_EQ(messages[2].values, messages[1].values);
}

TEST_F(PollingTest, ReconfiguringChangesCountAndSlaveFromTheNextCycle) {
    Configure(10);
    thread.Start();
    ASSERT_TRUE(sink.WaitForCount(1));
    // Reconfigures while the thread is running.
    Configure(6, 100, 9);
    const size_t before = sink.Count();
    // One cycle may already be under way with the old settings.
    ASSERT_TRUE(sink.WaitForCount(before + 2));
    const auto messages = sink.Messages();
    const auto firstNew = std::find_if(messages.begin(), messages.end(),
                                       [](const auto& m) { return m.values.size() == 6; });
    ASSERT_NE(firstNew, messages.end());
    for (auto m = firstNew; m != messages.end(); ++m) EXPECT_EQ(m->values.size(), 6u);
    // No read pairs the new count 6 with the old slave 7, so count and slave change together.
    for (const ReadCall& call : master.Calls()) EXPECT_TRUE(call.n == 10 || call.slave == 9);
    EXPECT_EQ(master.Calls().back().slave, 9);
}

// --- Several modules on one line -------------------------------------------

TEST_F(PollingTest, ReadsEachModuleInTurnAndTellsWhoseValuesEachMessageHolds) {
    master.SetValuesTellSlave();
    // The reads go to slaves 3, 5, 9, 3, 5, 9, so only slave 5's first read fails.
    master.Script({true, false, true});  // the second module's first read fails
    PollSettings settings;
    settings.Master = &master;
    settings.Targets = {{3, 10}, {5, 4}, {9, 6}};
    thread.ConfigurePolling(settings);
    thread.Start();
    ASSERT_TRUE(sink.WaitForCount(6));
    const auto messages = sink.Messages();
    const uint8_t order[] = {3, 5, 9, 3, 5, 9};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const MeasurementMessage& m = messages[i];
        EXPECT_EQ(m.slave, order[i]);
        // round counts passes through the whole target list: messages 0–2 are round 1 and messages
        // 3–5 are round 2.
        EXPECT_EQ(m.round, i / 3 + 1);
        EXPECT_EQ(master.Calls()[i].slave, order[i]);
        EXPECT_EQ(m.values.size(), master.Calls()[i].n);
        // A failed message skips the value check. A good one from slave 9, for example, must read
        // 901, 902, …
        if (m.valid == 0) continue;
        // Only ever this module's values: 100 * slave + 1 + i.
        for (size_t v = 0; v < m.values.size(); ++v)
            EXPECT_EQ(m.values[v], 100.0f * m.slave + 1.0f + float(v));
    }
    // A failed read carries the module's own last values, never another's.
    EXPECT_EQ(messages[1].valid, 0u);
    // Slave 5 had no good read yet, so its own last values are four zeros.
    EXPECT_EQ(messages[1].values, std::vector<float>(4, 0.0f));
    EXPECT_EQ(messages[4].valid, 1u);
}

// A plan that leaves every module out (all silent, none due for a probe).
class NobodyDuePlan : public IPollPlan {
  public:
    // read = false leaves the module out of the round without touching the bus.
    PollTurn Turn(IRegisterAccess&, ICaller*, const PollTarget&, int64_t) override {
        PollTurn turn;
        turn.read = false;
        return turn;
    }
    void Outcome(const PollTarget&, int32_t, int64_t) override {}
};

TEST_F(PollingTest, ARoundThatAsksNobodyWaitsEvenWithoutAPeriod) {
    // A bench polls several modules back to back, without a period.
    NobodyDuePlan plan;
    PollSettings settings;
    settings.Master = &master;
    settings.PollInterval = 0;
    settings.Targets = {{3, 10}, {5, 10}};
    settings.Plan = &plan;
    thread.ConfigurePolling(settings);
    thread.Start();
    std::this_thread::sleep_for(milliseconds(300));
    thread.Terminate();
    // About one round each 50 ms; spinning, it posted tens of thousands.
    EXPECT_LE(sink.Count(), 2u * 10);
    EXPECT_TRUE(master.Calls().empty());
}

TEST_F(PollingTest, APauseEndsTheRoundAfterTheReadUnderWay) {
    PollSettings settings;
    settings.Master = &master;
    settings.Targets = {{1, 10}, {2, 10}, {3, 10}};
    thread.ConfigurePolling(settings);
    // The gate is closed before Start, so module 1's first read blocks.
    master.CloseGate();
    thread.Start();
    ASSERT_TRUE(master.WaitUntilInRead());  // module 1's read holds the line
    // PausePolling blocks until the read under way ends, so it runs on another thread. The 100 ms
    // check confirms it is still waiting.
    auto pause = std::async(std::launch::async, [&] { return thread.PausePolling(10000); });
    EXPECT_EQ(pause.wait_for(milliseconds(100)), std::future_status::timeout);
    master.OpenGate();
    ASSERT_EQ(pause.wait_for(kPatience), std::future_status::ready);
    EXPECT_TRUE(pause.get());
    std::this_thread::sleep_for(milliseconds(300));
    // Modules 2 and 3 wait for the next round: the foreground work did not.
    ASSERT_EQ(master.Calls().size(), 1u);
    EXPECT_EQ(sink.Count(), 1u);
    // The thread signals idle once it has handed over the line.
    EXPECT_TRUE(idle.IsSet());
}

TEST_F(PollingTest, PausedThreadPostsNothingAndResumes) {
    Configure(10);
    // Polling is disabled before Start, so no read happens at all.
    thread.SetPollingEnabled(false);
    thread.Start();
    std::this_thread::sleep_for(milliseconds(350));
    EXPECT_EQ(sink.Count(), 0u);
    EXPECT_TRUE(master.Calls().empty());
    EXPECT_FALSE(idle.IsSet());  // never signalled before a first cycle

    thread.SetPollingEnabled(true);
    // Enabling polling again resumes reads without restarting the thread.
    EXPECT_TRUE(sink.WaitForCount(1));
}

TEST_F(PollingTest, UnconfiguredThreadReadsNothing) {
    thread.Start();
    std::this_thread::sleep_for(milliseconds(250));
    EXPECT_EQ(sink.Count(), 0u);
}

// --- The idle event, as a pausing window sees it -------------------------

TEST_F(PollingTest, IdleEventStartsUnsignalledAndIsSetAfterTheFirstHandOver) {
    master.CloseGate();
    Configure(10);
    thread.Start();
    ASSERT_TRUE(master.WaitUntilInRead());
    auto pause = std::async(std::launch::async, [&] { return idle.Wait(10000); });
    EXPECT_EQ(pause.wait_for(milliseconds(100)), std::future_status::timeout);
    master.OpenGate();
    ASSERT_EQ(pause.wait_for(kPatience), std::future_status::ready);
    EXPECT_TRUE(pause.get());
    // The count is taken after the wait returns: the message from the released read is already
    // posted before idle is set.
    EXPECT_GE(sink.Count(), 1u);  // the hand-over is done when the wait returns
}

TEST_F(PollingTest, PauseDuringACycleWaitsForItsEnd) {
    // The 300 ms period leaves time to close the gate and catch the second read in progress.
    Configure(10, 300);
    thread.Start();
    ASSERT_TRUE(sink.WaitForCount(1));
    master.CloseGate();
    ASSERT_TRUE(master.WaitUntilInRead());
    EXPECT_FALSE(idle.IsSet());
    auto pause = std::async(std::launch::async, [&] {
        const bool idleNow = idle.Wait(10000);
        // Polling is disabled as soon as the cycle ends, before a third read can start.
        thread.SetPollingEnabled(false);
        return idleNow;
    });
    EXPECT_EQ(pause.wait_for(milliseconds(100)), std::future_status::timeout);
    master.OpenGate();
    ASSERT_EQ(pause.wait_for(kPatience), std::future_status::ready);
    EXPECT_TRUE(pause.get());
    const size_t afterPause = sink.Count();
    // The first message plus the one from the cycle that was under way.
    EXPECT_EQ(afterPause, 2u);
    std::this_thread::sleep_for(milliseconds(700));
    // 700 ms spans two 300 ms periods with no new message, so the disable held.
    EXPECT_EQ(sink.Count(), afterPause);
}

TEST_F(PollingTest, PauseBetweenCyclesReturnsAtOnce) {
    // With a 1000 ms period, 50 ms after the first message the thread is sleeping and idle is
    // already set.
    Configure(10, 1000);
    thread.Start();
    ASSERT_TRUE(sink.WaitForCount(1));
    std::this_thread::sleep_for(milliseconds(50));
    const auto t0 = Clock::now();
    EXPECT_TRUE(idle.Wait(1000));
    EXPECT_LT(Clock::now() - t0, milliseconds(500));
}

// --- Timing ---------------------------------------------------------------

struct TimingCase {
    int readMs;
    uint16_t intervalMs;
    int minStartToStartMs;  // period, or read + minimum pause
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << "read " << c.readMs << " ms, period " << c.intervalMs << " ms";
}

class PollingTiming : public PollingTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(PollingTiming, KeepsThePeriodAndTheMinimumPause) {
    const TimingCase c = GetParam();
    master.SetDelay(milliseconds(c.readMs));
    Configure(10);
    // SetPollInterval after Configure overrides the period it set.
    thread.SetPollInterval(c.intervalMs);
    thread.Start();
    ASSERT_TRUE(sink.WaitForCount(6));
    thread.Terminate();
    const auto calls = master.Calls();
    std::vector<milliseconds> startToStart;
    for (size_t i = 1; i < calls.size(); ++i) {
        using std::chrono::duration_cast;
        startToStart.push_back(duration_cast<milliseconds>(calls[i].began - calls[i - 1].began));
        // The bus always gets the minimum pause between two reads.
        EXPECT_GE(calls[i].began - calls[i - 1].ended, milliseconds(49)) << "cycle " << i;
    }
    // Each gap must be at least the expected spacing. The median must stay under twice that, as a
    // loose upper bound. For example, an 80 ms read with a 100 ms period needs 80 + 50 = 130 ms,
    // so gaps are at least 129 ms and the median is under 260.
    for (auto gap : startToStart) EXPECT_GE(gap.count(), c.minStartToStartMs - 1);
    std::sort(startToStart.begin(), startToStart.end());
    EXPECT_LT(startToStart[startToStart.size() / 2].count(), c.minStartToStartMs * 2);
}

INSTANTIATE_TEST_SUITE_P(Cycles, PollingTiming,
                         ::testing::Values(TimingCase{0, 100, 100},   // a quick read keeps 100 ms
                                           TimingCase{80, 100, 130},  // 80 ms read + 50 ms pause
                                           TimingCase{0, 200, 200}),
                         [](const auto& info) {
                             // Names the cases after their read and period, for example
                             // Read80msPeriod100ms.
                             return "Read" + std::to_string(info.param.readMs) + "msPeriod" +
                                    std::to_string(info.param.intervalMs) + "ms";
                         });

// --- Stopping ---------------------------------------------------------------

TEST_F(PollingTest, TerminateInterruptsTheSleep) {
    // With a 60 s period, returning within 2 s shows Terminate does not wait out the sleep.
    Configure(10, 60000);
    thread.Start();
    ASSERT_TRUE(sink.WaitForCount(1));
    const auto t0 = Clock::now();
    thread.Terminate();
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(2));
}

TEST_F(PollingTest, TerminateLetsARunningReadFinishAndPostsNoMore) {
    master.CloseGate();
    Configure(10);
    thread.Start();
    ASSERT_TRUE(master.WaitUntilInRead());
    // Terminate runs on another thread because it waits for the held read to finish.
    auto stop = std::async(std::launch::async, [&] { thread.Terminate(); });
    EXPECT_EQ(stop.wait_for(milliseconds(100)), std::future_status::timeout);
    master.OpenGate();
    ASSERT_EQ(stop.wait_for(kPatience), std::future_status::ready);
    // The read that was under way still posts its one message, nothing follows, and idle is left
    // set.
    EXPECT_EQ(sink.Count(), 1u);
    EXPECT_TRUE(idle.IsSet());
}

TEST(PollingLifetime, DestroyingAThreadThatNeverStartedIsSafe) {
    PollIdleEvent idle;
    RecordingSink sink;
    { TReadMeasurementThread thread(&idle, &sink); }
    SUCCEED();
}

}  // namespace
}  // namespace tarvo
