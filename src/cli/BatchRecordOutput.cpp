#include "BatchRecordOutput.h"

#include "record/BatchRecordFile.h"
#include "texts/FailureTexts.h"

namespace tarvo::cli {

QString WriteBatchRecordOf(const CliRequest& request, const BatchRecord& record) {
    if (request.batchRecordFile.isEmpty()) return {};
    QString failedPath;
    FileFailure failure;
    if (WriteBatchRecord(request.batchRecordFile, record, &failedPath, &failure)) return {};
    return QStringLiteral("%1: %2").arg(failedPath,
                                        QString::fromStdString(FileFailureText(failure)));
}

}  // namespace tarvo::cli
