/*
 * Routes one received frame to the simulated module and shapes the answer. OnFrame decodes it,
 * drops frames with a bad CRC or for other addresses, records the request and calls AnswerRequest.
 * AnswerRequest lets the FaultInjector force or pick an exception, or else asks the module. It
 * then lets the faults alter the bytes and picks a delay.
 */
#include "SlaveResponder.h"

namespace tarvo::sim {

SlaveAnswer SlaveResponder::OnFrame(const std::vector<uint8_t>& frame, double seconds) {
    SlaveRequest request;
    if (!DecodeRequest(frame.data(), frame.size(), &request)) return {};
    // Broadcasts (address 0) pass the filter.
    if (request.address != module_->Address() && request.address != 0) return {};
    if (recorder_) recorder_->Record(request, seconds);
    return AnswerRequest(*module_, *faults_, request, seconds);
}

SlaveAnswer AnswerRequest(SimulatedModule& module, FaultInjector& faults,
                          const SlaveRequest& request, double seconds) {
    SlaveAnswer answer;
    uint8_t forced = 0;
    // Broadcasts never get an injected exception. A forced exception takes precedence over a
    // random one.
    if (request.address != 0) {
        forced = faults.ForcedException(request);
        if (forced == 0) forced = faults.RandomException();
    }
    answer.bytes = forced ? ExceptionReply(module.Address(), request.function, forced)
                          : module.Handle(request, seconds);
    faults.Shape(&answer.bytes, seconds);
    // A delay is drawn only when something is left to send after shaping.
    answer.delayMs = answer.bytes.empty() ? 0 : faults.DelayMs();
    return answer;
}

}  // namespace tarvo::sim
