#pragma once
// One curve of the trend: every point since the start, each a time and a
// value, kept in about 7 bytes: the value as a float (with the min/max
// summaries of WaveformSeries, about 1 byte more) and the time as a 16-bit
// millisecond offset from the start of its time block. A block ends when it
// is full or when the offset would not fit, so points may come at any rate.
//
// A non-finite value is a gap: the line stops before it and starts again
// after it (a failed poll, a lost link, a pause).
#include <cstdint>
#include <memory>
#include <vector>

#include "WaveformSeries.h"

namespace tarvo {

class TrendSeries {
  public:
    TrendSeries();
    ~TrendSeries();

    // Times are milliseconds from a common origin and never decrease; an
    // earlier time (a clock stepped back) is taken as the last one.
    void Append(int64_t ms, float value);
    void AppendGap(int64_t ms);
    int64_t Count() const { return values_.Count(); }
    int64_t TimeAt(int64_t index) const;
    float ValueAt(int64_t index) const { return values_.At(index); }
    // First index whose time is >= `ms` (Count() when none).
    int64_t LowerBound(double ms) const;
    // Finite values among positions [first, last).
    ValueRange Range(int64_t first, int64_t last) const { return values_.Range(first, last); }
    int64_t FirstTime() const { return Count() ? TimeAt(0) : 0; }
    int64_t LastTime() const { return lastMs_; }
    // Bytes allocated for the points and their summaries.
    size_t MemoryBytes() const;

  private:
    struct Block {
        int64_t first;   // index of its first point
        int64_t baseMs;  // time its offsets count from
    };
    static constexpr int kChunkBits = 16;
    static constexpr int64_t kChunkSize = int64_t{1} << kChunkBits;
    static constexpr int64_t kMaxOffset = 0xFFFF;

    uint16_t OffsetAt(int64_t index) const {
        return offsets_[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    size_t BlockOf(int64_t index) const;

    WaveformSeries values_;
    std::vector<std::unique_ptr<uint16_t[]>> offsets_;
    std::vector<Block> blocks_;
    int64_t lastMs_ = 0;
};

}  // namespace tarvo
