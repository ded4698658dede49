/*
 * Keeps values in a WaveformSeries and times as 16-bit offsets in chunks of 65536 entries. Each
 * offset counts from the base time of the block its point belongs to. blocks_ is sorted by first
 * index and by base time at once, so finding the block for an index and the index for a time are
 * both binary searches. lastMs_ holds the latest time, which later times are clamped to.
 */
#include "TrendSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo {

TrendSeries::TrendSeries() = default;
TrendSeries::~TrendSeries() = default;

void TrendSeries::Append(int64_t ms, float value) {
    const int64_t index = Count();
    // Only points after the first are clamped; the first time is taken as given.
    if (index > 0) ms = std::max(ms, lastMs_);
    // A new block starts when the offset would pass 65535. With base 1000, a point at 66536 would
    // give 65536, so it opens a block based at 66536.
    if (blocks_.empty() || ms - blocks_.back().baseMs > kMaxOffset)
        blocks_.push_back(Block{index, ms});
    // Every 65536th point needs a new chunk: index 65536 shifted right by 16 is 1, which equals
    // offsets_.size(), so a chunk is allocated.
    if ((index >> kChunkBits) == static_cast<int64_t>(offsets_.size()))
        offsets_.push_back(std::make_unique<uint16_t[]>(kChunkSize));
    offsets_.back()[index & (kChunkSize - 1)] = static_cast<uint16_t>(ms - blocks_.back().baseMs);
    values_.Append(value);
    lastMs_ = ms;
}

void TrendSeries::AppendGap(int64_t ms) {
    Append(ms, std::numeric_limits<float>::quiet_NaN());
}

size_t TrendSeries::BlockOf(int64_t index) const {
    const auto it = std::upper_bound(blocks_.begin(), blocks_.end(), index,
                                     [](int64_t i, const Block& b) { return i < b.first; });
    // The first block starting after index, minus one, is the block that holds it. Block 0 starts
    // at index 0, so any stored index has one.
    return static_cast<size_t>(it - blocks_.begin()) - 1;
}

int64_t TrendSeries::TimeAt(int64_t index) const {
    return blocks_[BlockOf(index)].baseMs + OffsetAt(index);
}

int64_t TrendSeries::LowerBound(double ms) const {
    const int64_t count = Count();
    if (count == 0 || ms <= static_cast<double>(blocks_.front().baseMs)) return 0;
    // Times before the first base give 0, and times past the last point give Count().
    if (ms > static_cast<double>(lastMs_)) return count;
    // The last block starting at or before `ms` holds the answer, or it is
    // the first point of the block after.
    const auto it = std::upper_bound(blocks_.begin(), blocks_.end(), ms,
                                     [](double t, const Block& b) { return t < double(b.baseMs); });
    const Block& block = *(it - 1);
    // The candidate block's points end where the next block begins, or at Count() for the last
    // block.
    const int64_t end = it == blocks_.end() ? count : it->first;
    const double offset = ms - static_cast<double>(block.baseMs);
    int64_t lo = block.first, hi = end;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        // Offsets never decrease inside a block, so this binary search finds the first offset at
        // or past ms.
        if (static_cast<double>(OffsetAt(mid)) < offset)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

size_t TrendSeries::MemoryBytes() const {
    return values_.MemoryBytes() + offsets_.capacity() * sizeof(offsets_[0]) +
           offsets_.size() * kChunkSize * sizeof(uint16_t) + blocks_.capacity() * sizeof(Block);
}

}  // namespace tarvo
