/*
 * These tests drive a connection watchdog with explicit millisecond timestamps. Begin(start, poll,
 * timeout) arms it, OnMeasurement reports each reading with its validity, and Tick(now, polling)
 * returns Idle, Live or Lost. The limit is the larger of three poll periods and the timeout plus
 * 500 ms, and it is inclusive. Invalid readings never extend the deadline. A tick taken while
 * polling rests keeps the watch Live and restarts the count from that tick. Stop returns the watch
 * to Idle.
 */
#include <gtest/gtest.h>

#include "measurement/LinkWatch.h"

namespace tarvo {
namespace {

using State = LinkWatch::State;

TEST(LinkWatchTest, TheLimitIsThreePollsOrTheTimeoutAndHalfASecond) {
    struct Case {
        int poll, timeout;
        int64_t limit;
    };
    // Worked example: poll 1000 and timeout 1000 give 3 × 1000 = 3000, which beats 1000 + 500 =
    // 1500. Poll 100 and timeout 5000 give 5500 over 300.
    for (const Case& c : {Case{100, 1000, 1500}, Case{1000, 1000, 3000}, Case{100, 5000, 5500}}) {
        LinkWatch watch;
        watch.Begin(0, c.poll, c.timeout);
        EXPECT_EQ(watch.LimitMs(), c.limit);
        // A tick exactly at the limit after Begin at 0 is still Live, and one millisecond later it
        // is Lost.
        EXPECT_EQ(watch.Tick(c.limit, true), State::Live);
        EXPECT_EQ(watch.Tick(c.limit + 1, true), State::Lost);
    }
}

TEST(LinkWatchTest, InvalidValuesDoNotKeepItAliveAndAValidOneBringsItBack) {
    LinkWatch watch;
    EXPECT_EQ(watch.Tick(100000, true), State::Idle);  // nothing watched before a connection
    watch.Begin(0, 100, 1000);
    // This invalid reading leaves the deadline at 0 + 1500, so the tick at 1600 is past it.
    watch.OnMeasurement(false, 1000);
    EXPECT_EQ(watch.Tick(1600, true), State::Lost);
    // A valid reading makes the watch Live at once, without a tick, and restarts the count: 1700 +
    // 1500 = 3200, so 3100 is still Live.
    watch.OnMeasurement(true, 1700);
    EXPECT_EQ(watch.Current(), State::Live);
    EXPECT_EQ(watch.Tick(3100, true), State::Live);
}

TEST(LinkWatchTest, NoMeasurementIsDueWhilePollingRests) {
    LinkWatch watch;
    watch.Begin(0, 100, 1000);
    EXPECT_EQ(watch.Tick(60000, false), State::Live);  // a minute-long operation
    // Counting restarts at the paused tick at 60000, so 61000 is 1000 ms in and Live, while 61600
    // is 1600 ms in, beyond the 1500 limit.
    EXPECT_EQ(watch.Tick(61000, true), State::Live);   // counted from the resume
    EXPECT_EQ(watch.Tick(61600, true), State::Lost);
    watch.Stop();
    // After Stop, any elapsed time reports Idle.
    EXPECT_EQ(watch.Tick(70000, true), State::Idle);
}

}  // namespace
}  // namespace tarvo
