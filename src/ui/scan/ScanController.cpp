/*
 * Starts a module scan from the settings page's button and shows what it finds in a TScanForm.
 * ScanBtnClick merges the settings, the "all addresses" box and the margin into ScanOptions, opens
 * the form, then runs ScanForModules as a session operation. Each find is posted to the form as it
 * comes, the result is gathered into a shared ScanSummary, and the finish step writes the summary
 * into the form. Polling is held off while a scan runs with no module connected and released when
 * it ends.
 */
#include "ScanController.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "ScanForm.h"
#include "modbus/ModbusMaster.h"
#include "module/LineMaster.h"
#include "module/ModuleScan.h"
#include "session/LineSession.h"
#include "texts/LineTexts.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {
namespace {

QString SummaryText(const ScanSummary& summary) {
    // A port that can't be opened ends the scan before any probe, so only that sentence is shown,
    // with no counts.
    if (summary.result == kScanPortError)
        return QCoreApplication::translate("tarvo::ScanController", "此串口无法打开，未能搜索。");
    QString text = summary.result == kScanCancelled
                       ? QCoreApplication::translate("tarvo::ScanController", "搜索已取消：")
                       : QCoreApplication::translate("tarvo::ScanController", "搜索结束：");
    text += QCoreApplication::translate("tarvo::ScanController",
                                        "找到仪表%1台，其他设备%2个，共探测%3次。")
                .arg(summary.modules)
                .arg(summary.others)
                .arg(summary.probes);
    // Each line setting the scan could not apply adds its own line, e.g. "\n<line> 无法设置：<reason>".
    for (const auto& [line, reason] : summary.skipped) {
        text += QCoreApplication::translate("tarvo::ScanController", "\n%1 无法设置：%2")
                    .arg(QString::fromStdString(LineFormatSentence(line)),
                         QString::fromStdString(reason));
    }
    return text;
}

}  // namespace

ScanController::ScanController(LineSession& session, std::function<ScanOptions()> settings,
                               QWidget* window)
    : QObject(window), session_(session), settings_(std::move(settings)), window_(window) {}

QLayout* ScanController::BuildRow() {
    ScanBtn = Named(new QPushButton, "ScanBtn");
    connect(ScanBtn, &QPushButton::clicked, this, &ScanController::ScanBtnClick);
    session_.AddOperationControl(ScanBtn);
    ScanAllChk = Named(new QCheckBox, "ScanAllChk");
    RetranslateUi();
    auto* row = new QHBoxLayout;
    row->addWidget(ScanBtn);
    row->addWidget(ScanAllChk);
    row->addStretch(1);
    return row;
}

void ScanController::RetranslateUi() {
    ScanBtn->setText(tr("搜索仪表"));
    ScanAllChk->setText(tr("搜索全部地址"));
}

void ScanController::ScanBtnClick() {
    // A click while another operation runs is ignored, so two scans never share the port.
    if (session_.Busy()) return;
    ScanOptions options = settings_();
    options.allAddresses = ScanAllChk->isChecked();
    // A gateway's margin is its own; tests may give more.
    options.marginMs = std::max(options.marginMs, ScanMarginMs);
    options.caller = &session_;
    ShowForm();
    RunScan(options);
}

void ScanController::ShowForm() {
    // The form is made once and kept: connecting here, and not on every scan, keeps UseRequested
    // from being emitted more than once per click.
    if (!ScanForm) {
        ScanForm = new TScanForm(window_);
        connect(ScanForm, &TScanForm::UseRequested, this, &ScanController::UseRequested);
    }
    ScanForm->BeginScan(tr("正在搜索..."));
    ScanForm->show();
    ScanForm->raise();
}

void ScanController::RunScan(const ScanOptions& options) {
    // Finds are handed to the list on the window's thread as they come.
    QPointer<TScanForm> form = ScanForm;
    // The worker step fills the summary and the finish step reads it; both lambdas share it
    // through this pointer.
    auto summary = std::make_shared<ScanSummary>();
    TModbusMaster* master = session_.Master.get();
    // Taken before the scan starts, since the scan itself opens and changes the port.
    const bool connected = session_.Line().has_value();
    const bool started = session_.RunOperation(
        [] { return tr("正在搜索仪表..."); },
        [master, options, summary, form, connected](IOperationContext& context) {
            *summary = ScanForModules(*master, options, context, [form](const ScanFind& find) {
                QMetaObject::invokeMethod(
                    form, [form, find] { form->AddFind(find); }, Qt::QueuedConnection);
            });
            // Without a module connected the window holds no port, whatever
            // a failed connection left open.
            if (!connected) RestorePortPlace(*master, PortPlace{});
        },
        [this, summary, form] {
            // Released on every end, including when the form has been deleted meanwhile.
            session_.HoldPolling(false);
            if (!form) return;
            QString text = SummaryText(*summary);
            // The port's restore error, when there is one, is added to the summary line so it is
            // still seen.
            if (!summary->restoreError.empty())
                text += tr("\n串口无法按原设置重新打开：") +
                        QString::fromStdString(summary->restoreError);
            form->EndScan(text);
        });
    // Without a module connected, polling of one forgotten earlier stays off.
    if (started && !connected) session_.HoldPolling(true);
}

}  // namespace tarvo
