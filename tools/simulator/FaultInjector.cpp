/*
 * Decides, per request and per reply, which faults a module shows, from the options and one seeded
 * generator. ForcedException and RandomException choose an exception before a request takes
 * effect. Shape then counts each non-empty reply and may empty it, spoil its last byte, cut it
 * short or put noise in front of it. Chance and Uniform draw from the same generator, so the order
 * of the draws decides which faults a seed produces.
 */
#include "FaultInjector.h"

namespace tarvo::sim {

uint8_t FaultInjector::ForcedException(const SlaveRequest& request) {
    if (options_.exceptionRegister < 0 || options_.exceptionCode == 0) return 0;
    const long first = request.start;
    // A count of 0 or less is taken as one register: start 10 with count 0 covers only 10, while
    // start 10 with count 3 covers 10 to 12.
    const long last = first + (request.count > 0 ? request.count : 1) - 1;
    const bool touches = options_.exceptionRegister >= first && options_.exceptionRegister <= last;
    if (!touches) return 0;
    // The count goes up before the skip and times checks. With skip 2 and times 1, hits 0 and 1
    // are answered, hit 2 gets the code, and hit 3 on are answered again.
    const long hit = exceptionHits_++;
    if (hit < options_.exceptionSkip) return 0;
    if (options_.exceptionTimes >= 0 && hit >= options_.exceptionSkip + options_.exceptionTimes)
        return 0;
    return options_.exceptionCode;
}

uint8_t FaultInjector::RandomException() {
    return Chance(options_.exceptionPercent) ? static_cast<uint8_t>(Uniform(1, 4)) : 0;
}

bool FaultInjector::Chance(double percent) {
    // A percent of zero or less draws nothing, so the generator's sequence is left as it was.
    if (percent <= 0) return false;
    return std::uniform_real_distribution<double>(0, 100)(random_) < percent;
}

int FaultInjector::Uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

void FaultInjector::Shape(std::vector<uint8_t>* reply, double seconds) {
    if (reply->empty()) return;
    // Only replies that would be sent are counted. With silentAfter 3, replies 1 to 3 go out and
    // the fourth and every later one is emptied.
    ++repliesDue_;
    if (options_.noAnswer || (options_.silentAfter >= 0 && repliesDue_ > options_.silentAfter)) {
        reply->clear();
        return;
    }
    // Once a random silence has begun, it lasts silenceLengthMs on the module clock. During it the
    // || stops Chance from being called, so no draw is used.
    if (seconds < silentUntil_ || Chance(options_.silencePercent)) {
        if (seconds >= silentUntil_) silentUntil_ = seconds + options_.silenceLengthMs / 1000.0;
        reply->clear();
        return;
    }
    // The count includes replies emptied above, so badCrcEvery 3 marks replies 3, 6, 9 and so on,
    // even if some of them were silenced.
    if (options_.badCrcEvery > 0 && repliesDue_ % options_.badCrcEvery == 0) reply->back() ^= 0x5A;
    if (Chance(options_.badCrcPercent)) reply->back() ^= static_cast<uint8_t>(Uniform(1, 255));
    if (Chance(options_.cutShortPercent))
        reply->resize(static_cast<size_t>(Uniform(1, static_cast<int>(reply->size()) - 1)));
    // The fixed stray byte goes in first, so any random noise drawn below ends up in front of it.
    if (options_.strayByte) reply->insert(reply->begin(), kStrayByte);
    if (Chance(options_.strayPercent)) {
        const int n = Uniform(1, 3);
        for (int i = 0; i < n; ++i)
            reply->insert(reply->begin(), static_cast<uint8_t>(Uniform(0, 255)));
    }
}

}  // namespace tarvo::sim
