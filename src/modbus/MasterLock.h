#pragma once
// The master's transaction lock: recursive, with a bounded wait. Built on a
// mutex and a condition variable rather than std::recursive_timed_mutex,
// whose timed wait on the monotonic clock goes through
// pthread_mutex_clocklock, which ThreadSanitizer does not see: every
// transaction would then look unsynchronised to it.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tarvo {

class MasterLock {
  public:
    // Takes the lock, waiting at most `timeoutMs` for another thread to
    // release it; the holder may take it again. False when the wait ran out.
    bool TryLockFor(int timeoutMs);
    // Releases one level; the lock is free when every level is released.
    void Unlock();

  private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::thread::id owner_;
    int depth_ = 0;
};

}  // namespace tarvo
