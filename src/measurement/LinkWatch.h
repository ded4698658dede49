#pragma once
// Judges the link from the live values: the module counts as lost when no
// valid measurement has arrived for max(3 × poll interval, time-out + 500 ms)
// while polling runs, and as back with the next valid one. Time in ms from
// any steady clock; the window feeds it and shows the state.
#include <algorithm>
#include <cstdint>

namespace tarvo {

class LinkWatch {
  public:
    enum class State { Idle, Live, Lost };

    // Starts watching (after a connection), as if a valid value came `now`.
    void Begin(int64_t nowMs, int pollIntervalMs, int timeoutMs) {
        limitMs_ = std::max<int64_t>(3LL * pollIntervalMs, timeoutMs + 500LL);
        lastValidMs_ = nowMs;
        state_ = State::Live;
    }
    void Stop() { state_ = State::Idle; }

    void OnMeasurement(bool valid, int64_t nowMs) {
        if (state_ == State::Idle || !valid) return;
        lastValidMs_ = nowMs;
        state_ = State::Live;
    }
    // Called regularly; `polling` false while polling rests (an operation
    // owns the line): no measurement is due then, so the wait starts again.
    State Tick(int64_t nowMs, bool polling) {
        if (state_ == State::Idle) return state_;
        if (!polling) {
            lastValidMs_ = std::max(lastValidMs_, nowMs);
            return state_;
        }
        if (nowMs - lastValidMs_ > limitMs_) state_ = State::Lost;
        return state_;
    }
    State Current() const { return state_; }
    int64_t LimitMs() const { return limitMs_; }

  private:
    State state_ = State::Idle;
    int64_t lastValidMs_ = 0;
    int64_t limitMs_ = 1500;
};

}  // namespace tarvo
