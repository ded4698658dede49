#pragma once
// When a line whose connection dropped (a gateway rebooted, a cable pulled)
// is tried again: 0.5, 1, 2 and 4 s after the attempt before, then every
// 5 s, so a gateway away for long is not pressed, and one back soon is found
// soon. Time in ms from any steady clock; the window feeds it.
#include <algorithm>
#include <array>
#include <cstdint>

namespace tarvo {

inline constexpr std::array<int64_t, 5> kReconnectDelaysMs = {500, 1000, 2000, 4000, 5000};

class ReconnectSchedule {
  public:
    // The connection dropped at `nowMs`: the first attempt is due 0.5 s later.
    void Begin(int64_t nowMs) {
        attempts_ = 0;
        dueMs_ = nowMs + kReconnectDelaysMs[0];
    }
    bool Due(int64_t nowMs) const { return nowMs >= dueMs_; }
    // An attempt was made at `nowMs` (and failed, or is under way).
    void Attempted(int64_t nowMs) {
        attempts_ = std::min<size_t>(attempts_ + 1, kReconnectDelaysMs.size() - 1);
        dueMs_ = nowMs + kReconnectDelaysMs[attempts_];
    }
    // The gateway takes connections again: the next attempt is due at once.
    void BringForward(int64_t nowMs) { dueMs_ = std::min(dueMs_, nowMs); }
    int64_t DueMs() const { return dueMs_; }

  private:
    size_t attempts_ = 0;
    int64_t dueMs_ = 0;
};

}  // namespace tarvo
