#include "TimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

TimeHistogram::TimeHistogram(int32_t stepMicros, int32_t boundMicros)
    : stepMicros_(std::max(stepMicros, 1)),
      buckets_(static_cast<size_t>(std::max(boundMicros, 0) / stepMicros_) + 1, 0) {}

void TimeHistogram::Add(int32_t micros) {
    if (micros < 0) return;
    const size_t bucket = std::min<size_t>(micros / stepMicros_, buckets_.size() - 1);
    ++buckets_[bucket];
    ++count_;
    maxMicros_ = std::max(maxMicros_, micros);
}

void TimeHistogram::Clear() {
    std::fill(buckets_.begin(), buckets_.end(), 0);
    count_ = 0;
    maxMicros_ = -1;
}

double TimeHistogram::PercentileMs(double percent) const {
    if (count_ == 0) return -1;
    // The nearest-rank percentile: the smallest time with at least
    // `percent` of the times at or below it.
    const long rank = std::max<long>(1, static_cast<long>(std::ceil(percent / 100.0 * count_)));
    long seen = 0;
    for (size_t b = 0; b < buckets_.size(); ++b) {
        seen += buckets_[b];
        // The bucket's lower edge: exact for times in whole steps.
        if (seen >= rank) return static_cast<double>(b) * stepMicros_ / 1000.0;
    }
    return maxMicros_ / 1000.0;
}

double TimeHistogram::MaxMs() const {
    return count_ == 0 ? -1 : maxMicros_ / 1000.0;
}

}  // namespace tarvo
