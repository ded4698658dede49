/*
 * Counts, for each slave, what the transaction ring recorded since Begin. Begin drops the earlier
 * counts and takes the ring's next sequence as the start. Take copies entries from there in
 * batches and advances next_, so each entry is counted once however often Take runs. Of reads one
 * slave's counts together with its p50 and p99. Without Begin, next_ starts at sequence 1.
 */
#include "BusFigures.h"

#include <vector>

#include "modbus/TransactionRing.h"

namespace tarvo {
namespace {

// Response times in 0.1 ms steps up to 10 s, as the record's statistics.
constexpr int32_t kStepMicros = 100;
constexpr int32_t kBoundMicros = 10000000;
// Entries copied out per call: a second of polling eight modules writes
// about thirty.
constexpr size_t kBatch = 4096;

}  // namespace

// Every slave's histogram has the same step and bound, so all percentiles come in the same 0.1 ms
// steps.
BusFigures::Slave::Slave() : responses(kStepMicros, kBoundMicros) {}

void BusFigures::Begin(const TransactionRing& ring) {
    slaves_.clear();
    next_ = ring.NextSequence();
}

void BusFigures::Take(const TransactionRing& ring) {
    std::vector<TransactionRecord> entries;
    // A full batch may have more behind it, so reading goes on until a batch comes back short;
    // e.g. 5000 new entries take two passes, 4096 and then 904, and exactly 4096 take a second,
    // empty pass.
    do {
        entries.clear();
        next_ = ring.CopySince(next_, &entries, kBatch);
        for (const TransactionRecord& r : entries) {
            // Entries of other kinds, and those for address 0, are left out.
            if (r.kind != RecordKind::Transaction || r.slave == 0) continue;
            const RecordOutcome outcome = OutcomeOf(r);
            // Any other outcome is left out of every count.
            if (outcome != RecordOutcome::Ok && outcome != RecordOutcome::Exception &&
                outcome != RecordOutcome::Timeout && outcome != RecordOutcome::CrcError)
                continue;
            // operator[] creates an empty slot, so a slave's Slave is made on its first counted
            // entry.
            std::unique_ptr<Slave>& slot = slaves_[r.slave];
            if (!slot) slot = std::make_unique<Slave>();
            if (outcome == RecordOutcome::Timeout) {
                ++slot->counts.timeouts;
            } else if (outcome == RecordOutcome::CrcError) {
                ++slot->counts.crcErrors;
            } else {
                ++slot->counts.answers;
                // Exceptions count as answers and have their response time added, as Ok replies
                // do.
                slot->responses.Add(r.responseMicros);
            }
        }
    } while (entries.size() == kBatch);
}

BusSlaveFigures BusFigures::Of(uint8_t slave) const {
    const auto it = slaves_.find(slave);
    // A slave with no counted entry gives the struct's defaults: zero counts and -1 for both
    // times.
    if (it == slaves_.end()) return {};
    BusSlaveFigures figures = it->second->counts;
    figures.p50Ms = it->second->responses.PercentileMs(50);
    figures.p99Ms = it->second->responses.PercentileMs(99);
    return figures;
}

}  // namespace tarvo
