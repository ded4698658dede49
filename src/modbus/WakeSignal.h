#pragma once
// Ends a thread's sleep early: the master's longer waits (the rest of a
// reply crossing the line) sleep on it, and a stop or cancel wakes them at
// once instead of being seen only when the sleep is over.

#include <condition_variable>
#include <mutex>

namespace tarvo {

class WakeSignal {
  public:
    // Wakes the sleeper, or the next one if none sleeps now (the stop may
    // come just before the sleep begins).
    void Wake();
    // Sleeps up to `seconds` or until woken, whichever comes first; a wake
    // ends one sleep only.
    void SleepFor(double seconds);

  private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool pending_ = false;
};

}  // namespace tarvo
