/*
 * Keeps per-slave counters and two time histograms from heard transactions: Observe updates them
 * one entry at a time, and Summaries reads them out. A slave's poll interval is measured between
 * successive requests with the same function, start and count, tracked in lastAsked, so reads of
 * different register sets do not shorten each other's interval.
 */
#include "SlaveFigures.h"

#include <algorithm>

namespace tarvo {
namespace {

// Response times in 0.1 ms steps up to 10 s; poll intervals in 1 ms steps
// up to a minute.
constexpr int32_t kResponseStepMicros = 100;
constexpr int32_t kResponseBoundMicros = 10000000;
constexpr int32_t kPeriodStepMicros = 1000;
constexpr int32_t kPeriodBoundMicros = 60000000;
// Sets of registers remembered per slave; a master that reads ever other
// ones starts over.
constexpr size_t kMaxKeys = 256;

uint64_t RegistersKey(const TransactionRecord& r) {
    // Function goes from bit 32 up, start from bit 16, count into the low bits.
    return uint64_t{r.function} << 32 | uint64_t{r.start} << 16 | r.count;
}

}  // namespace

SlaveFigures::Slave::Slave()
    : responses(kResponseStepMicros, kResponseBoundMicros),
      periods(kPeriodStepMicros, kPeriodBoundMicros) {}

void SlaveFigures::Observe(const HeardEntry& e) {
    const TransactionRecord& r = e.record;
    // Only transactions count, and only those with a non-zero slave address.
    if (r.kind != RecordKind::Transaction || r.slave == 0) return;
    std::unique_ptr<Slave>& slot = slaves_[r.slave];
    if (!slot) slot = std::make_unique<Slave>();
    Slave& s = *slot;
    s.counts.slave = r.slave;
    if (r.heard == HeardAs::ReplyOnly) {
        ++s.counts.unasked;
        return;
    }
    ++s.counts.requests;
    // At 256 remembered sets all are forgotten, so the next request of each set starts a new
    // interval.
    if (s.lastAsked.size() >= kMaxKeys) s.lastAsked.clear();
    const auto [it, first] = s.lastAsked.try_emplace(RegistersKey(r), r.monoMicros);
    if (!first) {
        // Clamped to 0 to 60 s, so a step back of the clock or a long silence stays within the
        // histogram's range.
        s.periods.Add(static_cast<int32_t>(
            std::clamp<int64_t>(r.monoMicros - it->second, 0, kPeriodBoundMicros)));
        it->second = r.monoMicros;
    }
    if (r.heard == HeardAs::RequestOnly) {
        ++s.counts.unanswered;
        return;
    }
    ++s.counts.exchanges;
    if (r.exception != 0) ++s.counts.exceptions;
    if (r.exception == 0 && r.result != 0) ++s.counts.damaged;
    s.responses.Add(r.responseMicros);
}

std::vector<SlaveSummary> SlaveFigures::Summaries() const {
    std::vector<SlaveSummary> out;
    for (const auto& [address, s] : slaves_) {
        SlaveSummary summary = s->counts;
        summary.pollMs = s->periods.PercentileMs(50);
        summary.responseP50Ms = s->responses.PercentileMs(50);
        summary.responseP99Ms = s->responses.PercentileMs(99);
        summary.responseMaxMs = s->responses.MaxMs();
        out.push_back(summary);
    }
    return out;
}

}  // namespace tarvo
