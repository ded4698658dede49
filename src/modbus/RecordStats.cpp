#include "RecordStats.h"

namespace tarvo {
namespace {

RecordClass ClassOf(const TransactionRecord& record) {
    if (record.heard != HeardAs::NotHeard) return RecordClass::Heard;
    return record.background ? RecordClass::Polling : RecordClass::Foreground;
}

}  // namespace

RecordStats::RecordStats()
    : times_{TimeHistogram(kStepMicros, kBoundMicros), TimeHistogram(kStepMicros, kBoundMicros),
             TimeHistogram(kStepMicros, kBoundMicros)} {}

void RecordStats::Add(const TransactionRecord& record) {
    ++counts_[static_cast<size_t>(OutcomeOf(record))];
    if (record.kind != RecordKind::Transaction || record.responseMicros < 0) return;
    times_[static_cast<size_t>(ClassOf(record))].Add(record.responseMicros);
}

void RecordStats::Clear() {
    counts_.fill(0);
    for (TimeHistogram& t : times_) t.Clear();
}

long RecordStats::Transactions() const {
    long n = 0;
    for (size_t i = 0; i < counts_.size(); ++i)
        if (i != static_cast<size_t>(RecordOutcome::Event)) n += counts_[i];
    return n;
}

long RecordStats::Timed(RecordClass kind) const {
    return times_[static_cast<size_t>(kind)].Count();
}

double RecordStats::PercentileMs(RecordClass kind, double percent) const {
    return times_[static_cast<size_t>(kind)].PercentileMs(percent);
}

double RecordStats::MaxMs(RecordClass kind) const {
    return times_[static_cast<size_t>(kind)].MaxMs();
}

}  // namespace tarvo
