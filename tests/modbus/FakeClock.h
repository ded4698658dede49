#pragma once
// A clock that moves only when something waits on it, so time-out tests take
// no real time.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "modbus/Modbus.h"

namespace tarvo::test {

class FakeClock : public IClock {
  public:
    uint32_t TickMs() override { return static_cast<uint32_t>(micros_.load() / 1000); }
    double NowSeconds() override { return static_cast<double>(micros_.load()) / 1e6; }
    // Whole microseconds, at least one, so that a sleep to a deadline that
    // lies a rounding error ahead still ends.
    void Sleep(double seconds) override {
        ++sleeps;
        AdvanceMicros(std::max<int64_t>(1, static_cast<int64_t>(std::ceil(seconds * 1e6))));
    }

    void AdvanceMicros(int64_t us) {
        if (us > 0) micros_ += us;
    }
    void AdvanceMs(int64_t ms) { AdvanceMicros(ms * 1000); }
    void SetMicros(int64_t us) { micros_ = us; }
    int64_t Micros() const { return micros_.load(); }
    double ElapsedMs(int64_t sinceMicros) const { return (micros_.load() - sinceMicros) / 1000.0; }

    std::atomic<int> sleeps{0};  // each would wake the thread on a real clock

  private:
    std::atomic<int64_t> micros_{1000000};
};

}  // namespace tarvo::test
