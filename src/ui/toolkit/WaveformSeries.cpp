#include "WaveformSeries.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

void ValueRange::Add(float v) {
    if (!std::isfinite(v)) return;
    if (Empty()) {
        min = max = v;
        return;
    }
    min = std::min(min, v);
    max = std::max(max, v);
}

void ValueRange::Add(const ValueRange& other) {
    if (other.Empty()) return;
    if (Empty()) {
        *this = other;
        return;
    }
    min = std::min(min, other.min);
    max = std::max(max, other.max);
}

WaveformSeries::WaveformSeries() = default;
WaveformSeries::~WaveformSeries() = default;

void WaveformSeries::Append(float y) {
    if ((count_ >> kChunkBits) == static_cast<int64_t>(chunks_.size()))
        chunks_.push_back(std::make_unique<float[]>(kChunkSize));
    chunks_.back()[count_ & (kChunkSize - 1)] = y;
    ++count_;
    overall_.Add(y);
    if (count_ % kBaseBlock == 0) {
        // A chunk holds whole blocks, so the block lies in the last chunk.
        const float* block = &chunks_.back()[(count_ - kBaseBlock) & (kChunkSize - 1)];
        ValueRange range;
        for (int64_t i = 0; i < kBaseBlock; ++i) range.Add(block[i]);
        PushSummary(0, range);
    }
}

void WaveformSeries::PushSummary(size_t level, const ValueRange& block) {
    if (levels_.size() <= level) levels_.emplace_back();
    std::vector<ValueRange>& blocks = levels_[level];
    blocks.push_back(block);
    if (blocks.size() % 2 == 0) {
        ValueRange pair = blocks[blocks.size() - 2];
        pair.Add(blocks.back());
        PushSummary(level + 1, pair);
    }
}

float WaveformSeries::At(int64_t index) const {
    return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
}

ValueRange WaveformSeries::Range(int64_t first, int64_t last) const {
    ValueRange range;
    int64_t lo = std::max<int64_t>(first, 0);
    int64_t hi = std::min(last, count_);
    // The ragged ends that do not fill a base block.
    while (lo < hi && lo % kBaseBlock != 0) range.Add(At(lo++));
    while (lo < hi && hi % kBaseBlock != 0) range.Add(At(--hi));
    lo /= kBaseBlock;
    hi /= kBaseBlock;
    // Climb the levels, taking an odd block at either end at each one. Since
    // hi never passes the complete blocks of a level, every index is valid.
    for (size_t level = 0; lo < hi; ++level) {
        const std::vector<ValueRange>& blocks = levels_[level];
        if (lo % 2 != 0) range.Add(blocks[lo++]);
        if (lo < hi && hi % 2 != 0) range.Add(blocks[--hi]);
        lo /= 2;
        hi /= 2;
    }
    return range;
}

size_t WaveformSeries::MemoryBytes() const {
    size_t bytes = chunks_.capacity() * sizeof(chunks_[0]) +
                   chunks_.size() * kChunkSize * sizeof(float) +
                   levels_.capacity() * sizeof(levels_[0]);
    for (const auto& blocks : levels_) bytes += blocks.capacity() * sizeof(ValueRange);
    return bytes;
}

}  // namespace tarvo
