/*
 * Builds the batch record after a run has finished, stamping every row with the file's name and
 * digest and reading channel health module by module in the outcomes' order.
 */
#include "LineRunRecord.h"

#include "module/ConfigSnapshot.h"

namespace tarvo {

BatchRecord LineRunRecord(BatchKind kind, const std::vector<LineModuleOutcome>& outcomes,
                          const std::string& fileName, const std::string& fileSha256,
                          TModbusMaster& master, ICaller* caller, int32_t accessCode,
                          IOperationContext& context) {
    BatchRecord record;
    record.kind = kind;
    // An empty run has no first outcome, so its start is the moment the record is made.
    record.startedAt = outcomes.empty() ? NowIsoWithOffset() : outcomes.front().startedAt;
    for (const LineModuleOutcome& outcome : outcomes) {
        BatchRow row = BatchRowOfLineModule(kind, outcome);
        row.fileName = fileName;
        row.fileSha256 = fileSha256;
        // A module not identified has no channel count to read; one the
        // user stopped is not asked again.
        if (row.channels > 0 && outcome.result != LineModuleResult::Cancelled &&
            !context.Cancelled())
            ReadRowHealth(ModuleLink{master, caller, outcome.address, accessCode}, &row);
        record.rows.push_back(std::move(row));
    }
    // Taken after the health reads, so the span covers them too.
    record.endedAt = NowIsoWithOffset();
    return record;
}

}  // namespace tarvo
