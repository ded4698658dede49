#include "RecordStats.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

RecordStats::RecordStats() {
    for (Times& t : times_) t.buckets.assign(kBuckets, 0);
}

void RecordStats::Add(const TransactionRecord& record) {
    ++counts_[static_cast<size_t>(OutcomeOf(record))];
    if (record.kind != RecordKind::Transaction || record.responseMicros < 0) return;
    Times& t = times_[record.background ? 0 : 1];
    const size_t bucket = std::min<size_t>(record.responseMicros / 100, kBuckets - 1);
    ++t.buckets[bucket];
    ++t.count;
    t.maxMicros = std::max(t.maxMicros, record.responseMicros);
}

void RecordStats::Clear() {
    counts_.fill(0);
    for (Times& t : times_) {
        std::fill(t.buckets.begin(), t.buckets.end(), 0);
        t.count = 0;
        t.maxMicros = kNoTime;
    }
}

long RecordStats::Transactions() const {
    long n = 0;
    for (size_t i = 0; i < counts_.size(); ++i)
        if (i != static_cast<size_t>(RecordOutcome::Event)) n += counts_[i];
    return n;
}

long RecordStats::Timed(RecordClass kind) const {
    return times_[static_cast<size_t>(kind)].count;
}

double RecordStats::PercentileMs(RecordClass kind, double percent) const {
    const Times& t = times_[static_cast<size_t>(kind)];
    if (t.count == 0) return kNoTime;
    // The nearest-rank percentile: the smallest time with at least
    // `percent` of the times at or below it.
    const long rank = std::max<long>(1, static_cast<long>(std::ceil(percent / 100.0 * t.count)));
    long seen = 0;
    for (size_t b = 0; b < t.buckets.size(); ++b) {
        seen += t.buckets[b];
        // The bucket's lower edge: exact for times in whole 0.1 ms.
        if (seen >= rank) return b * 100 / 1000.0;
    }
    return t.maxMicros / 1000.0;
}

double RecordStats::MaxMs(RecordClass kind) const {
    const Times& t = times_[static_cast<size_t>(kind)];
    return t.count == 0 ? kNoTime : t.maxMicros / 1000.0;
}

}  // namespace tarvo
