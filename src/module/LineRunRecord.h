#pragma once
// The batch record of a run over several modules (ApplyFileToModules,
// CheckModulesAgainstFile), as both fronts keep it: one row per module with
// the file's name and digest, and each module's channel health read once
// after the run.

#include <string>
#include <vector>

#include "modbus/ModbusMaster.h"
#include "module/BatchRecord.h"
#include "module/LineApply.h"
#include "module/OperationContext.h"

namespace tarvo {

// One row per outcome (BatchRowOfLineModule) with `fileName` and
// `fileSha256`; the channel health of each module the run identified and
// did not cancel is read now through `master` (port open, polling stopped),
// none once the context is cancelled. The rows' `result` is left to the
// front's words.
BatchRecord LineRunRecord(BatchKind kind, const std::vector<LineModuleOutcome>& outcomes,
                          const std::string& fileName, const std::string& fileSha256,
                          TModbusMaster& master, ICaller* caller, int32_t accessCode,
                          IOperationContext& context);

}  // namespace tarvo
