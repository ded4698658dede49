// Finding the module ("搜索仪表"): the scan runs as an operation on the port
// chosen on the settings page; what it finds is listed as it comes, and
// "使用" on a module's row fills the settings fields and connects as
// "打开串口" does. A module connected before gets its line back after the scan.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "MainForm.h"
#include "connection/ConnectionController.h"
#include "modbus/ModbusMaster.h"
#include "module/LineChoices.h"
#include "module/ModuleScan.h"
#include "scan/ScanForm.h"
#include "serial/SerialPort.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/IMessages.h"

namespace tarvo {
namespace {

QString SummaryText(const ScanSummary& summary) {
    if (summary.result == kScanPortError) return QStringLiteral("此串口无法打开，未能搜索。");
    QString text = summary.result == kScanCancelled ? QStringLiteral("搜索已取消：")
                                                    : QStringLiteral("搜索结束：");
    text += QStringLiteral("找到仪表%1台，其他设备%2个，共探测%3次。")
                .arg(summary.modules)
                .arg(summary.others)
                .arg(summary.probes);
    for (const auto& [line, reason] : summary.skipped) {
        text +=
            QStringLiteral("\n%1 无法设置：%2")
                .arg(QString::fromStdString(ScanLineText(line)), QString::fromStdString(reason));
    }
    return text;
}

}  // namespace

void TMainForm::ScanBtnClick() {
    if (Busy()) return;
    ScanOptions options = connection_->ScanSettings();
    options.allAddresses = ScanAllChk->isChecked();
    options.marginMs = ScanMarginMs;
    options.caller = this;

    if (!ScanForm) {
        ScanForm = new TScanForm(this);
        connect(ScanForm, &TScanForm::UseRequested, this, &TMainForm::UseScanFind);
    }
    ScanForm->BeginScan(QStringLiteral("正在搜索..."));
    ScanForm->show();
    ScanForm->raise();

    // Finds are handed to the list on the window's thread as they come.
    QPointer<TScanForm> form = ScanForm;
    auto summary = std::make_shared<ScanSummary>();
    auto reopenError = std::make_shared<std::string>();
    TModbusMaster* master = Master.get();
    ISerialPort* port = Comm1.get();
    const auto before = session_->Line();
    const bool started = RunOperation(
        QStringLiteral("正在搜索仪表..."),
        [master, port, options, summary, reopenError, form, before](IOperationContext& context) {
            *summary = ScanForModules(*master, options, context, [form](const ScanFind& find) {
                QMetaObject::invokeMethod(
                    form, [form, find] { form->AddFind(find); }, Qt::QueuedConnection);
            });
            // The port is not left at the last line probed: the module
            // connected before is polled on its own line again; with none,
            // the port is let go.
            if (!before) {
                port->Close();
            } else if (master->OpenPort(before->port, before->rate, before->delay, 8,
                                        before->stopCode, before->parity) < 0) {
                *reopenError = master->LastPortError();
            }
        },
        [this, summary, reopenError, form] {
            session_->HoldPolling(false);
            if (!form) return;
            QString text = SummaryText(*summary);
            if (!reopenError->empty())
                text += QStringLiteral("\n串口无法按原设置重新打开：") +
                        QString::fromStdString(*reopenError);
            form->EndScan(text);
        });
    // Without a module connected, polling of one forgotten earlier stays off.
    if (started && !before) session_->HoldPolling(true);
}

void TMainForm::UseScanFind(const ScanFind& find) {
    connection_->UseScanFind(find);
}

}  // namespace tarvo
