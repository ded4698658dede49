#pragma once
// A line of modules behind the server: each decoded request goes to the
// line, is recorded with the modules that took it, and what they sent
// together is the answer.

#include "FrameResponder.h"
#include "ModuleBus.h"
#include "RequestRecorder.h"

namespace tarvo::sim {

class LineResponder : public IFrameResponder {
  public:
    // Not owned; `recorder` may be null.
    LineResponder(ModuleBus* bus, RequestRecorder* recorder) : bus_(bus), recorder_(recorder) {}

    // Frames with a bad CRC reach no module and are not recorded.
    SlaveAnswer Answer(const std::vector<uint8_t>& frame, double seconds,
                       const SerialSettings& sent) override;
    // The same for a request of another master on the line, which is not
    // recorded: the record holds what the tool sent.
    SlaveAnswer AnswerUnrecorded(const SlaveRequest& request, double seconds,
                                 const SerialSettings& sent);

  private:
    ModuleBus* bus_;
    RequestRecorder* recorder_;
};

}  // namespace tarvo::sim
