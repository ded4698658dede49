// The master's lock: re-entered by its holder, refused to another thread
// within the time-out, handed over as soon as it is free.

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "modbus/MasterLock.h"

namespace tarvo {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Runs TryLockFor on a new thread and waits for its answer, so the attempt never comes from the
// test's own thread. When the lock is got and `release` is true, that same thread unlocks it, so
// the lock's state is unchanged afterwards.
bool TryFromOtherThread(MasterLock& lock, int timeoutMs, bool release = true) {
    return std::async(std::launch::async,
                      [&] {
                          const bool got = lock.TryLockFor(timeoutMs);
                          if (got && release) lock.Unlock();
                          return got;
                      })
        .get();
}

TEST(MasterLockTest, HolderReentersAndOthersWaitUntilEveryLevelIsReleased) {
    MasterLock lock;
    ASSERT_TRUE(lock.TryLockFor(0));
    ASSERT_TRUE(lock.TryLockFor(0));  // re-entered, no wait
    // The holder locked twice and unlocked once, so it still holds one level. The other thread's
    // 50 ms attempt must therefore time out, and the elapsed time shows that it really waited.
    lock.Unlock();
    const auto t0 = Clock::now();
    EXPECT_FALSE(TryFromOtherThread(lock, 50));  // one level still held
    EXPECT_GE(Clock::now() - t0, 50ms);
    // This releases the last level, so the lock is free and even a zero time-out from another
    // thread succeeds.
    lock.Unlock();
    EXPECT_TRUE(TryFromOtherThread(lock, 0));
}

TEST(MasterLockTest, AWaiterGetsTheLockAsSoonAsItIsReleased) {
    MasterLock lock;
    ASSERT_TRUE(lock.TryLockFor(0));
    auto waiter = std::async(std::launch::async, [&] {
        const auto t0 = Clock::now();
        const bool got = lock.TryLockFor(5000);
        const auto waited = Clock::now() - t0;
        if (got) lock.Unlock();
        return std::make_pair(got, waited);
    });
    // The 30 ms sleep lets the waiter start blocking first. The 2000 ms bound is far below its
    // 5000 ms time-out, so passing shows that the release woke it and the time-out did not.
    std::this_thread::sleep_for(30ms);
    lock.Unlock();
    const auto [got, waited] = waiter.get();
    EXPECT_TRUE(got);
    EXPECT_LT(waited, 2000ms);
}

TEST(MasterLockTest, AReleaseByAThreadThatDoesNotHoldItChangesNothing) {
    MasterLock lock;
    ASSERT_TRUE(lock.TryLockFor(0));
    // This thread never locked, so its Unlock must leave the holder's level in place. The failed
    // 10 ms attempt afterwards proves that nothing changed.
    std::async(std::launch::async, [&] { lock.Unlock(); }).get();
    EXPECT_FALSE(TryFromOtherThread(lock, 10));
    lock.Unlock();
}

}  // namespace
}  // namespace tarvo
