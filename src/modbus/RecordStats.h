#pragma once
// Statistics of a session's record: entries counted by outcome, and the
// response times of polling, of foreground work and of exchanges a line
// monitor heard as percentiles. Times go into 0.1 ms steps up to 10 s
// (beyond that into the last), so adding an entry costs nothing and a
// percentile is the 0.1 ms step at or below it; the maximum is exact.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "TimeHistogram.h"
#include "TransactionRecord.h"

namespace tarvo {

enum class RecordClass : uint8_t { Polling, Foreground, Heard };

class TransactionRing;

class RecordStats {
  public:
    RecordStats();

    void Add(const TransactionRecord& record);
    // Adds the entries `ring` holds from sequence `from` on and returns the
    // sequence to start from next time: a reader that asks again and again
    // counts each entry once, and nothing written before its first `from`.
    uint64_t AddSince(const TransactionRing& ring, uint64_t from);
    void Clear();

    long Count(RecordOutcome outcome) const { return counts_[static_cast<size_t>(outcome)]; }
    // Transactions (no link events) counted, all classes.
    long Transactions() const;
    // Response times known in `kind`.
    long Timed(RecordClass kind) const;
    // The response time below which `percent` of `kind`'s times lie, ms;
    // kNoTime when none is known.
    double PercentileMs(RecordClass kind, double percent) const;
    double MaxMs(RecordClass kind) const;

    // One slave's transactions (foreground and polling; not what a line
    // monitor heard): counted by outcome, response times as percentiles.
    std::vector<uint8_t> Slaves() const;
    long SlaveCount(uint8_t slave, RecordOutcome outcome) const;
    double SlavePercentileMs(uint8_t slave, double percent) const;

  private:
    // A slave's times up to 2 s (a reply later than a sane time-out is in
    // the last step), so that a line of many modules stays small.
    static constexpr int32_t kSlaveBoundMicros = 2000000;
    struct SlaveStats {
        std::array<long, static_cast<size_t>(RecordOutcome::Event) + 1> counts{};
        TimeHistogram times{kStepMicros, kSlaveBoundMicros};
    };
    static constexpr int32_t kStepMicros = 100;
    static constexpr int32_t kBoundMicros = 10000000;
    std::array<long, static_cast<size_t>(RecordOutcome::Event) + 1> counts_{};
    std::array<TimeHistogram, 3> times_;
    std::map<uint8_t, SlaveStats> slaves_;
};

}  // namespace tarvo
