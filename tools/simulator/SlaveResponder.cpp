#include "SlaveResponder.h"

namespace tarvo::sim {

SlaveAnswer SlaveResponder::OnFrame(const std::vector<uint8_t>& frame, double seconds) {
    SlaveRequest request;
    if (!DecodeRequest(frame.data(), frame.size(), &request)) return {};
    const uint8_t address = module_->Config().slaveAddress;
    if (request.address != address && request.address != 0) return {};
    if (recorder_) recorder_->Record(request, seconds);

    SlaveAnswer answer;
    uint8_t forced = 0;
    if (request.address != 0) {
        forced = faults_->ForcedException(request);
        if (forced == 0) forced = faults_->RandomException();
    }
    answer.bytes = forced ? ExceptionReply(address, request.function, forced)
                          : module_->Handle(request, seconds);
    faults_->Shape(&answer.bytes, seconds);
    answer.delayMs = answer.bytes.empty() ? 0 : faults_->DelayMs();
    return answer;
}

}  // namespace tarvo::sim
