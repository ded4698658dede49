/*
 * Decodes each frame, hands the request to the bus and returns the bus's combined answer,
 * recording the request and its takers when there is a recorder.
 */
#include "LineResponder.h"

namespace tarvo::sim {

SlaveAnswer LineResponder::Answer(const std::vector<uint8_t>& frame, double seconds,
                                  const SerialSettings& sent) {
    SlaveRequest request;
    // A frame that does not decode gets an empty answer, which means silence.
    if (!DecodeRequest(frame.data(), frame.size(), &request)) return {};
    BusAnswer bus = bus_->Answer(request, sent, seconds);
    if (recorder_) recorder_->Record(request, seconds, sent, bus.takers);
    return std::move(bus.answer);
}

SlaveAnswer LineResponder::AnswerUnrecorded(const SlaveRequest& request, double seconds,
                                            const SerialSettings& sent) {
    return bus_->Answer(request, sent, seconds).answer;
}

}  // namespace tarvo::sim
