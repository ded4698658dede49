#pragma once
// Times counted in fixed steps up to a bound (beyond it into the last step),
// so that adding one costs nothing and a percentile is the step at or below
// it; the maximum is exact. The record's statistics and a line monitor's
// figures per slave count their times so.

#include <cstdint>
#include <vector>

namespace tarvo {

class TimeHistogram {
  public:
    // Steps of `stepMicros` up to `boundMicros`.
    TimeHistogram(int32_t stepMicros, int32_t boundMicros);

    void Add(int32_t micros);
    void Clear();
    long Count() const { return count_; }
    // The time below which `percent` of the times lie, ms (the nearest rank,
    // at the lower edge of its step); -1 when none was added.
    double PercentileMs(double percent) const;
    double MaxMs() const;

  private:
    int32_t stepMicros_;
    std::vector<uint32_t> buckets_;
    long count_ = 0;
    int32_t maxMicros_ = -1;
};

}  // namespace tarvo
