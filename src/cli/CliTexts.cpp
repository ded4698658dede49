#include "CliTexts.h"

#include "texts/FailureTexts.h"

namespace tarvo::cli {

QString ReadFailureMessage(const ReadFailure& failure) {
    if (failure.kind == ReadFailureKind::NothingToRead)
        return QStringLiteral("此访问级别下没有可读的参数");
    return QString::fromStdString(ReadFailureText(failure));
}

QString WrittenText(const WriteOutcome& outcome) {
    return outcome.result == kWriteVerified ? QStringLiteral("已写入并核对")
                                            : QStringLiteral("已写入（通讯设置已变，未读回）");
}

}  // namespace tarvo::cli
