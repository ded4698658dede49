/*
 * PollIdleEvent is a manual-reset event. It starts unset, Set releases every waiter and stays set
 * until Reset, and Wait(ms) returns true once it is set or false when the timeout runs out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "measurement/PollIdleEvent.h"

namespace tarvo {
namespace {

using Clock = std::chrono::steady_clock;

TEST(PollIdleEvent, StartsUnsignalledSoAWaitTimesOut) {
    PollIdleEvent event;
    EXPECT_FALSE(event.IsSet());
    const auto t0 = Clock::now();
    EXPECT_FALSE(event.Wait(60));
    // Only a lower bound is checked: a timed-out wait must not return well before its 60 ms.
    EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(55));
}

TEST(PollIdleEvent, StaysSetForEveryWaiterUntilReset) {
    PollIdleEvent event;
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0));  // manual reset: a wait does not consume it
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(PollIdleEvent, SetWakesAWaiterBeforeItsTimeout) {
    PollIdleEvent event;
    // The waiter blocks on another thread with a 10 s timeout. Set after about 30 ms must release
    // it with true well before then.
    auto waiter = std::async(std::launch::async, [&] { return event.Wait(10000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    event.Set();
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(waiter.get());
}

}  // namespace
}  // namespace tarvo
