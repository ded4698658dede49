#pragma once
// From one received frame to the bytes sent back: decode, record, let the
// faults refuse or alter, let the module answer.

#include <cstdint>
#include <vector>

#include "FaultInjector.h"
#include "FrameResponder.h"
#include "RequestRecorder.h"
#include "SimulatedModule.h"

namespace tarvo::sim {

class SlaveResponder : public IFrameResponder {
  public:
    // Not owned; `recorder` may be null.
    SlaveResponder(SimulatedModule* module, FaultInjector* faults, RequestRecorder* recorder)
        : module_(module), faults_(faults), recorder_(recorder) {}

    // `seconds` since the module started. Frames with a bad CRC and frames
    // for other slaves get no answer, as on a shared bus.
    SlaveAnswer OnFrame(const std::vector<uint8_t>& frame, double seconds);
    // The same: the one module hears whatever the server let through.
    SlaveAnswer Answer(const std::vector<uint8_t>& frame, double seconds,
                       const SerialSettings&) override {
        return OnFrame(frame, seconds);
    }

  private:
    SimulatedModule* module_;
    FaultInjector* faults_;
    RequestRecorder* recorder_;
};

// What `module` answers to `request` (for it or a broadcast) with `faults`
// applied: a forced or chance exception in place of the answer, the reply
// spoilt, cut or withheld, and the delay before it.
SlaveAnswer AnswerRequest(SimulatedModule& module, FaultInjector& faults,
                          const SlaveRequest& request, double seconds);

}  // namespace tarvo::sim
