#include "BatchRecordOutput.h"

#include "CliTexts.h"
#include "record/BatchRecordFile.h"
#include "texts/FailureTexts.h"

namespace tarvo::cli {

QString WriteBatchRecordOf(const CliRequest& request, const BatchRecord& record) {
    if (request.batchRecordFile.isEmpty()) return {};
    QString failedPath;
    FileFailure failure;
    switch (WriteBatchRecord(request.batchRecordFile, record, &failedPath, &failure)) {
        case BatchWrite::Written:
            return {};
        case BatchWrite::NotARecord:
            return CliText("BatchRecordOutput",
                           "%1：已有的文件不是批量记录，未改动；请换一个文件名")
                .arg(failedPath);
        case BatchWrite::OtherKind:
            return CliText("BatchRecordOutput",
                           "%1：已有的批量记录属于另一种操作，未改动；请换一个文件名")
                .arg(failedPath);
        case BatchWrite::FileFailed:
            break;
    }
    return QStringLiteral("%1: %2").arg(failedPath,
                                        QString::fromStdString(FileFailureText(failure)));
}

}  // namespace tarvo::cli
