/*
 * Gives the command line its own wording through Qt translation. It handles the cases where it
 * speaks differently from the window and passes the rest to the shared texts.
 */
#include "CliTexts.h"

#include <QCoreApplication>

#include "texts/FailureTexts.h"

namespace tarvo::cli {

QString CliText(const char* context, const char* text) {
    return QCoreApplication::translate(context, text);
}

QString ReadFailureMessage(const ReadFailure& failure, const std::string& linkName) {
    // Only NothingToRead gets the command-line wording; every other failure kind uses the shared
    // ReadFailureText.
    if (failure.kind == ReadFailureKind::NothingToRead)
        return CliText("CliTexts", "此访问级别下没有可读的参数");
    return QString::fromStdString(ReadFailureText(failure, linkName));
}

QString WrittenText(const WriteOutcome& outcome) {
    // Only kWriteVerified reads as written and checked. Any other result gives the text saying the
    // communication settings changed and nothing was read back.
    return outcome.result == kWriteVerified ? CliText("CliTexts", "已写入并核对")
                                            : CliText("CliTexts", "已写入（通讯设置已变，未读回）");
}

}  // namespace tarvo::cli
