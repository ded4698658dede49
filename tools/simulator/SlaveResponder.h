#pragma once
// From one received frame to the bytes sent back: decode, record, let the
// faults refuse or alter, let the module answer.

#include <cstdint>
#include <vector>

#include "FaultInjector.h"
#include "RequestRecorder.h"
#include "SimulatedModule.h"

namespace tarvo::sim {

struct SlaveAnswer {
    std::vector<uint8_t> bytes;  // empty: stay silent
    int delayMs = 0;             // wait before sending
};

class SlaveResponder {
  public:
    // Not owned; `recorder` may be null.
    SlaveResponder(SimulatedModule* module, FaultInjector* faults, RequestRecorder* recorder)
        : module_(module), faults_(faults), recorder_(recorder) {}

    // `seconds` since the module started. Frames with a bad CRC and frames
    // for other slaves get no answer, as on a shared bus.
    SlaveAnswer OnFrame(const std::vector<uint8_t>& frame, double seconds);

  private:
    SimulatedModule* module_;
    FaultInjector* faults_;
    RequestRecorder* recorder_;
};

}  // namespace tarvo::sim
