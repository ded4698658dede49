#pragma once
// The machine's monotonic clock as the engine's tick and high-resolution time.

#include "Modbus.h"

namespace tarvo {

class SystemClock : public IClock {
  public:
    // steady_clock counts nanoseconds on Linux.
    static constexpr int64_t kCountsPerSecond = 1000000000;

    uint32_t TickMs() override;
    double NowSeconds() override;
    void SleepUnlessWoken(double seconds, WakeSignal& wake) override;
};

}  // namespace tarvo
