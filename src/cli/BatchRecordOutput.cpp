/*
 * Writes the run's batch record through WriteBatchRecord only when --batch-record named a file,
 * and turns a failed write into text that names the failed path.
 */
#include "BatchRecordOutput.h"

#include "record/BatchRecordFile.h"

namespace tarvo::cli {

QString WriteBatchRecordOf(const CliRequest& request, const BatchRecord& record) {
    if (request.batchRecordFile.isEmpty()) return {};
    QString failedPath;
    FileFailure failure;
    const BatchWrite result =
        WriteBatchRecord(request.batchRecordFile, record, &failedPath, &failure);
    return QString::fromStdString(BatchWriteProblemText(result, failedPath, failure));
}

}  // namespace tarvo::cli
