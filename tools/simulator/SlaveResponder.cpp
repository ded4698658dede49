#include "SlaveResponder.h"

namespace tarvo::sim {

SlaveAnswer SlaveResponder::OnFrame(const std::vector<uint8_t>& frame, double seconds) {
    SlaveRequest request;
    if (!DecodeRequest(frame.data(), frame.size(), &request)) return {};
    const uint8_t address = module_->Config().slaveAddress;
    if (request.address != address && request.address != 0) return {};
    if (recorder_) recorder_->Record(request, seconds);

    SlaveAnswer answer;
    const uint8_t forced = request.address != 0 ? faults_->ForcedException(request) : 0;
    answer.bytes = forced ? ExceptionReply(address, request.function, forced)
                          : module_->Handle(request, seconds);
    faults_->Shape(&answer.bytes);
    answer.delayMs = answer.bytes.empty() ? 0 : faults_->DelayMs();
    return answer;
}

}  // namespace tarvo::sim
