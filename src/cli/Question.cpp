#include "Question.h"

#include <QStringList>
#include <cstdio>

#include "CliTexts.h"

namespace tarvo::cli {
namespace {

// Plain yes in either language: y, yes, 是, 是的, 好, 对, 确定, 确认.
bool IsYes(const QString& typed) {
    static const QStringList yes = {"y", "yes", "是", "是的", "好", "对", "确定", "确认"};
    return yes.contains(typed.trimmed().toLower());
}

}  // namespace

Answer AskYesNo(const QString& question, const SignalContext& context) {
    std::fprintf(stderr, "%s %s ", question.toUtf8().constData(),
                 CliText("RestoreCommand", "[y/N]").toUtf8().constData());
    std::fflush(stderr);
    char answer[64] = {};
    // Ctrl-C at the question interrupts the read: a cancel, not a no.
    const bool read = std::fgets(answer, sizeof answer, stdin) != nullptr;
    if (context.Cancelled()) return Answer::Cancelled;
    return read && IsYes(QString::fromUtf8(answer)) ? Answer::Yes : Answer::No;
}

}  // namespace tarvo::cli
