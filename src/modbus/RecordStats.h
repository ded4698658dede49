#pragma once
// Statistics of a session's record: entries counted by outcome, and the
// response times of polling, of foreground work and of exchanges a line
// monitor heard as percentiles. Times go into 0.1 ms steps up to 10 s
// (beyond that into the last), so adding an entry costs nothing and a
// percentile is the 0.1 ms step at or below it; the maximum is exact.

#include <array>
#include <cstddef>
#include <cstdint>

#include "TimeHistogram.h"
#include "TransactionRecord.h"

namespace tarvo {

enum class RecordClass : uint8_t { Polling, Foreground, Heard };

class RecordStats {
  public:
    RecordStats();

    void Add(const TransactionRecord& record);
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

  private:
    static constexpr int32_t kStepMicros = 100;
    static constexpr int32_t kBoundMicros = 10000000;
    std::array<long, static_cast<size_t>(RecordOutcome::Event) + 1> counts_{};
    std::array<TimeHistogram, 3> times_;
};

}  // namespace tarvo
