#include "FaultInjector.h"

namespace tarvo::sim {

uint8_t FaultInjector::ForcedException(const SlaveRequest& request) {
    if (options_.exceptionRegister < 0 || options_.exceptionCode == 0) return 0;
    const long first = request.start;
    const long last = first + (request.count > 0 ? request.count : 1) - 1;
    const bool touches = options_.exceptionRegister >= first && options_.exceptionRegister <= last;
    if (!touches) return 0;
    const long hit = exceptionHits_++;
    if (hit < options_.exceptionSkip) return 0;
    if (options_.exceptionTimes >= 0 && hit >= options_.exceptionSkip + options_.exceptionTimes)
        return 0;
    return options_.exceptionCode;
}

void FaultInjector::Shape(std::vector<uint8_t>* reply) {
    if (reply->empty()) return;
    ++repliesDue_;
    if (options_.noAnswer || (options_.silentAfter >= 0 && repliesDue_ > options_.silentAfter)) {
        reply->clear();
        return;
    }
    if (options_.badCrcEvery > 0 && repliesDue_ % options_.badCrcEvery == 0) reply->back() ^= 0x5A;
    if (options_.strayByte) reply->insert(reply->begin(), kStrayByte);
}

}  // namespace tarvo::sim
