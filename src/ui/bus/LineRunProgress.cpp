/*
 * Turns per-module progress into one bar over the whole run, with each module getting kModuleSteps
 * units. ModuleBegins stores the module's position and pushes the start of its share. Reports from
 * its procedure fill that share, and ModuleEnds fills it completely. Plain-text reports go
 * straight to the runner without the module prefix.
 */
#include "LineRunProgress.h"

#include <QCoreApplication>
#include <optional>

#include "module/OperationProgress.h"
#include "session/OperationRunner.h"
#include "texts/ProgressTexts.h"

namespace tarvo {

void LineRunProgress::ModuleBegins(int index, int count, uint8_t address) {
    index_ = index;
    count_ = count;
    address_ = address;
    Push(nullptr, 0, 0);
}

void LineRunProgress::ModuleEnds(const LineModuleOutcome&) {
    Push(nullptr, 1, 1);
}

void LineRunProgress::Report(const OperationProgress& progress) {
    Push(&progress, progress.step, progress.steps);
}

void LineRunProgress::Report(const std::string& text, int step, int steps) {
    runner_.Report(text, step, steps);
}

void LineRunProgress::Push(const OperationProgress* progress, int step, int steps) {
    // For module index 2 of 8 at step 3 of 12, within is 3*100/12 = 25, so the bar reads 225 of
    // 800. Zero steps gives zero.
    const int within = steps > 0 ? step * kModuleSteps / steps : 0;
    // These values are copied, and the progress below is copied too, so the lambda carries its own
    // values rather than members or the caller's pointer whenever the runner calls it.
    const int index = index_, count = count_, address = address_;
    std::optional<OperationProgress> what;
    if (progress) what = *progress;
    OperationRunner::Report(
        runner_,
        [index, count, address, what] {
            if (!what)
                return QCoreApplication::translate("tarvo::LineRunProgress", "仪表 %1/%2（地址%3）")
                    .arg(index + 1)
                    .arg(count)
                    .arg(address);
            return QCoreApplication::translate("tarvo::LineRunProgress", "仪表 %1/%2（地址%3）：%4")
                .arg(index + 1)
                .arg(count)
                .arg(address)
                .arg(QString::fromStdString(ProgressText(*what)));
        },
        index * kModuleSteps + within, count * kModuleSteps);
}

}  // namespace tarvo
