/*
 * Acts as a pass-through progress listener that grows the batch record while the run goes on. Each
 * ModuleEnds adds one row, reads its health if asked, moves endedAt and only then forwards the
 * step; Record returns a stamped copy, so it may be called at any time.
 */
#include "LineRunRecorder.h"

#include "module/ConfigSnapshot.h"

namespace tarvo {

LineRunRecorder::LineRunRecorder(BatchKind kind, TModbusMaster& master, ICaller* caller,
                                 int32_t accessCode, bool readHealth, ILineProgress* next)
    : master_(master),
      caller_(caller),
      accessCode_(accessCode),
      readHealth_(readHealth),
      next_(next) {
    record_.kind = kind;
    record_.startedAt = NowIsoWithOffset();
}

void LineRunRecorder::ModuleBegins(int index, int count, uint8_t address) {
    if (next_) next_->ModuleBegins(index, count, address);
}

void LineRunRecorder::ModuleEnds(const LineModuleOutcome& outcome) {
    BatchRow row = BatchRowOfLineModule(record_.kind, outcome);
    // Health is read right after the module's work, only when the outcome shows it answered.
    if (readHealth_ && LineModuleAnswers(outcome))
        ReadRowHealth(ModuleLink{master_, caller_, outcome.address, accessCode_}, &row);
    record_.rows.push_back(std::move(row));
    // Moved on every row, so a record taken mid-run ends at the last finished module.
    record_.endedAt = NowIsoWithOffset();
    if (next_) next_->ModuleEnds(outcome);
}

BatchRecord LineRunRecorder::Record(const std::string& fileName,
                                    const std::string& fileSha256) const {
    // A copy: the kept rows stay without file fields, and calling again with another file stamps
    // afresh.
    BatchRecord record = record_;
    for (BatchRow& row : record.rows) {
        row.fileName = fileName;
        row.fileSha256 = fileSha256;
    }
    return record;
}

}  // namespace tarvo
