/*
 * A pending flag under a mutex carries each wake to the current sleep or the next one.
 */
#include "WakeSignal.h"

#include <chrono>

namespace tarvo {

void WakeSignal::Wake() {
    {
        std::lock_guard lock(mutex_);
        pending_ = true;
    }
    woken_.notify_all();
}

void WakeSignal::SleepFor(double seconds) {
    std::unique_lock lock(mutex_);
    if (seconds > 0)
        woken_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return pending_; });
    // Cleared on every return, so even a zero-length sleep uses up a pending wake.
    pending_ = false;
}

}  // namespace tarvo
