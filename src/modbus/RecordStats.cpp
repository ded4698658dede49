/*
 * Builds counts and response-time histograms from transaction records, one at a time through Add
 * or in batches copied out of a ring through AddSince. Every record counts under its outcome. Only
 * transactions are timed, split into polling, foreground and heard classes. Only transactions not
 * heard by a line monitor go into the per-slave map. A record whose response time is negative is
 * counted but not timed.
 */
#include "RecordStats.h"

#include "TransactionRing.h"

namespace tarvo {
namespace {

// Entries copied out of the ring at a time: a second of polling eight
// modules writes about thirty.
constexpr size_t kBatch = 4096;

RecordClass ClassOf(const TransactionRecord& record) {
    if (record.heard != HeardAs::NotHeard) return RecordClass::Heard;
    return record.background ? RecordClass::Polling : RecordClass::Foreground;
}

}  // namespace

RecordStats::RecordStats()
    : times_{TimeHistogram(kStepMicros, kBoundMicros), TimeHistogram(kStepMicros, kBoundMicros),
             TimeHistogram(kStepMicros, kBoundMicros)} {}

void RecordStats::Add(const TransactionRecord& record) {
    const RecordOutcome outcome = OutcomeOf(record);
    ++counts_[static_cast<size_t>(outcome)];
    // Link events stop here, so they show only in the outcome counts.
    if (record.kind != RecordKind::Transaction) return;
    SlaveStats* slave = nullptr;
    if (record.heard == HeardAs::NotHeard) {
        // The map's subscript creates a slave's entry at its first transaction.
        slave = &slaves_[record.slave];
        ++slave->counts[static_cast<size_t>(outcome)];
    }
    // A negative time means none is known.
    if (record.responseMicros < 0) return;
    times_[static_cast<size_t>(ClassOf(record))].Add(record.responseMicros);
    if (slave != nullptr) slave->times.Add(record.responseMicros);
}

uint64_t RecordStats::AddSince(const TransactionRing& ring, uint64_t from) {
    std::vector<TransactionRecord> entries;
    do {
        entries.clear();
        from = ring.CopySince(from, &entries, kBatch);
        for (const TransactionRecord& r : entries) Add(r);
    } while (entries.size() == kBatch);
    return from;
}

void RecordStats::Clear() {
    counts_.fill(0);
    for (TimeHistogram& t : times_) t.Clear();
    slaves_.clear();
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

std::vector<uint8_t> RecordStats::Slaves() const {
    std::vector<uint8_t> slaves;
    for (const auto& [slave, stats] : slaves_) slaves.push_back(slave);
    return slaves;
}

long RecordStats::SlaveCount(uint8_t slave, RecordOutcome outcome) const {
    const auto it = slaves_.find(slave);
    return it == slaves_.end() ? 0 : it->second.counts[static_cast<size_t>(outcome)];
}

double RecordStats::SlavePercentileMs(uint8_t slave, double percent) const {
    const auto it = slaves_.find(slave);
    // An unknown slave gives kNoTime, as an empty histogram would.
    return it == slaves_.end() ? kNoTime : it->second.times.PercentileMs(percent);
}

}  // namespace tarvo
