#pragma once
// --batch-record FILE.csv: the run's batch record written at its end, the
// CSV and the HTML page beside it, whatever became of the modules.

#include <QString>

#include "CliOptions.h"
#include "module/BatchRecord.h"

namespace tarvo::cli {

// Writes `record` when --batch-record was given. Empty when written (or not
// asked for); otherwise why, naming the file.
QString WriteBatchRecordOf(const CliRequest& request, const BatchRecord& record);

}  // namespace tarvo::cli
