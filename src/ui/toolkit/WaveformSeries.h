#pragma once
// Every point of a waveform, kept compactly (one float each, X implied by the
// position), with min/max summaries so that the envelope of any span of
// points is found in O(log n) rather than by visiting each point.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo {

// Bounds of the finite values seen; empty while min > max. NaN and the
// infinities are left out so one corrupt reading cannot blank the plot.
struct ValueRange {
    float min = 1.0f;
    float max = -1.0f;
    bool Empty() const { return min > max; }
    void Add(float v);
    void Add(const ValueRange& other);
};

class WaveformSeries {
  public:
    WaveformSeries();
    ~WaveformSeries();

    // O(1) amortised: each summary level is touched only when a block of the
    // level below completes.
    void Append(float y);
    int64_t Count() const { return count_; }
    float At(int64_t index) const;
    // Finite values among positions [first, last), clamped to the series.
    ValueRange Range(int64_t first, int64_t last) const;
    const ValueRange& Overall() const { return overall_; }
    // Bytes allocated for the points and their summaries.
    size_t MemoryBytes() const;

  private:
    // Points live in fixed chunks: growing never copies them, and the slack
    // is at most one chunk instead of a vector's doubling.
    static constexpr int kChunkBits = 16;
    static constexpr int64_t kChunkSize = int64_t{1} << kChunkBits;
    // Points per block at the lowest summary level; each level above pairs
    // two blocks of the one below. 16 keeps the summaries near 1 byte a point.
    static constexpr int64_t kBaseBlock = 16;

    void PushSummary(size_t level, const ValueRange& block);

    std::vector<std::unique_ptr<float[]>> chunks_;
    int64_t count_ = 0;
    // Only complete blocks are summarised; the tail is read point by point.
    std::vector<std::vector<ValueRange>> levels_;
    ValueRange overall_;
};

}  // namespace tarvo
