#include "RestoreOutcome.h"

#include <QCoreApplication>

#include "ConfigRestoreForm.h"
#include "texts/LineTexts.h"
#include "texts/RestoreTexts.h"

namespace tarvo {
namespace {

// A row that changes the line, sent before a cancel and not answered: the
// module may have taken it, and may answer only on the new line now.
bool LinkRowSent(const RestorePlan& plan, const RestoreReport& report) {
    for (size_t i = 0; i < report.items.size() && i < plan.writes.size(); ++i)
        if (report.items[i].state == WriteState::Sent && plan.writes[i].cutsLink) return true;
    return false;
}

}  // namespace

QString RestoreOutcomeText(const RestorePlan& plan, const RestoreReport& report,
                           const std::string& linkName) {
    QString text = QString::fromStdString(RestoreReportText(report, linkName));
    if (!plan.lineChanges) return text;
    QString changed;
    if (LinkRowSent(plan, report))
        changed = QCoreApplication::translate("RestoreOutcome", "\n仪表的通讯设置可能已改为：");
    else if (report.Count(WriteState::Written) > 0)
        changed = QCoreApplication::translate("RestoreOutcome", "\n仪表的通讯设置已改为：");
    if (changed.isEmpty()) return text;
    return text + changed +
           QString::fromStdString(ModuleSettingsSentence(plan.newLine.format, plan.newAddress)) +
           QCoreApplication::translate("RestoreOutcome", "，请按新设置重新打开串口。");
}

}  // namespace tarvo
