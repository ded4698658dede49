/*
 * A manual-reset event on one flag: Set raises it and wakes all waiters, Reset lowers it, and Wait
 * returns once it is up.
 */
#include "PollIdleEvent.h"

#include <chrono>

namespace tarvo {

void PollIdleEvent::Set() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    cv_.notify_all();
}

void PollIdleEvent::Reset() {
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

bool PollIdleEvent::Wait(int timeoutMs) {
    std::unique_lock lock(mutex_);
    // A negative timeout counts as zero, so Wait then only reports the flag as it stands.
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                        [this] { return signalled_; });
}

bool PollIdleEvent::IsSet() const {
    std::lock_guard lock(mutex_);
    return signalled_;
}

}  // namespace tarvo
