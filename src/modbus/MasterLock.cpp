/*
 * A recursive lock with a bounded wait: an owner thread id and a depth kept under one mutex, where
 * falling back to depth zero frees the lock and wakes one waiter.
 */
#include "MasterLock.h"

#include <chrono>

namespace tarvo {

bool MasterLock::TryLockFor(int timeoutMs) {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    if (depth_ > 0 && owner_ == self) {
        ++depth_;
        return true;
    }
    // Only a first take waits, so a timeout of 0 still succeeds on a free lock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!released_.wait_until(lock, deadline, [this] { return depth_ == 0; })) return false;
    owner_ = self;
    depth_ = 1;
    return true;
}

void MasterLock::Unlock() {
    {
        std::lock_guard lock(mutex_);
        if (depth_ == 0 || owner_ != std::this_thread::get_id()) return;
        if (--depth_ > 0) return;
        owner_ = std::thread::id();
    }
    released_.notify_one();
}

}  // namespace tarvo
