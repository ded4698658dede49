#pragma once
// Manual-reset event: signalled whenever the polling thread is between cycles.

#include <condition_variable>
#include <mutex>

namespace tarvo {

class PollIdleEvent {
  public:
    void Set();
    void Reset();
    // Waits until signalled or `timeoutMs` passed; true when signalled.
    bool Wait(int timeoutMs);
    bool IsSet() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

}  // namespace tarvo
