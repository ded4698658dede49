/*
 * Connects the communication log window and its switch to the session. BuildSwitch and
 * BuildLogWindow create ShowCommInfoChk, CommInfoFrm and Transactions. The other methods
 * dereference these without checks, so both builders must run first, with RetranslateUi as the one
 * exception. From BuildLogWindow on, the session's log sink writes into the window. Closing the
 * window unticks the switch. Whenever the session stops being busy, a deferred UpdateDecoder gives
 * the transaction view a decoder for the module now connected.
 */
#include "CommLogController.h"

#include <QTimer>

#include "CommInfoForm.h"
#include "TransactionView.h"
#include "modbus/ModbusMaster.h"
#include "module/TransactionDecoder.h"
#include "session/LineSession.h"
#include "session/MasterSinkRelay.h"
#include "toolkit/LogView.h"
#include "toolkit/PropertyStore.h"
#include "toolkit/SettingValues.h"
#include "toolkit/ToggleSwitch.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {

CommLogController::CommLogController(LineSession& session, WindowServices services, QWidget* window)
    : QObject(window), session_(session), services_(std::move(services)), window_(window) {}

ToggleSwitch* CommLogController::BuildSwitch(QWidget* bar) {
    ShowCommInfoChk = Named(new ToggleSwitch(QString(), QString(), bar), "ShowCommInfoChk");
    RetranslateUi();
    // The switch starts ticked while the window is still hidden. The window appears only when
    // ShowCommInfoChkClick runs.
    ShowCommInfoChk->setChecked(true);
    connect(ShowCommInfoChk, &ToggleSwitch::clicked, this,
            &CommLogController::ShowCommInfoChkClick);
    return ShowCommInfoChk;
}

void CommLogController::BuildLogWindow() {
    CommInfoFrm = new TCommInfoFrm(services_.messages, services_.files, services_.clock, window_);
    // The window saves its own position in FormClose before this handler runs, so it only has to
    // untick the switch.
    CommInfoFrm->SetCloseHandler([this] { ShowCommInfoChk->setChecked(false); });
    // From here on, the master's traffic lines go into the window's log view.
    session_.Sinks()->SetLogTarget(CommInfoFrm->RichEdit1);
    Transactions = new TransactionView(session_.Master->Record(), services_, CommInfoFrm);
    CommInfoFrm->SetTransactionView(Transactions);
    connect(Transactions, &TransactionView::LatencyNote, this, [this](const QString& text) {
        CommInfoFrm->RichEdit1->AppendLine(text.toStdString(), kRed);
    });
    // After an operation's `finished` has run (it may have connected a
    // module), unless it started the next one.
    connect(&session_, &LineSession::BusyChanged, this, [this](bool busy) {
        // If another operation has started by the time the deferred call runs, UpdateDecoder sees
        // Busy and leaves the decoder unchanged.
        if (!busy) QTimer::singleShot(0, this, [this] { UpdateDecoder(); });
    });
}

void CommLogController::UpdateDecoder() {
    // The parameter index belongs to the operation while one runs.
    if (session_.Busy()) return;
    const ModuleInfo& module = session_.Module();
    // With no line, or a firmware value of zero or less, a default-constructed decoder is used.
    if (!session_.Line() || module.firmware <= 0) {
        Transactions->SetDecoder(std::make_shared<const TransactionDecoder>());
        return;
    }
    // The decoder takes the firmware, channel count and decimals of the module the session
    // reports.
    Transactions->SetDecoder(std::make_shared<const TransactionDecoder>(
        module.firmware, module.channelCount, module.decimals.data(),
        TransactionDecoder::IndexDecimals()));
}

void CommLogController::RegisterSettings(PropertyStore& store) {
    ToggleSwitch* toggle = ShowCommInfoChk;
    // The getter stores the switch's ticked state; the setter only ticks or unticks the switch.
    store.Add(
        "ShowCommInfoChk.Checked", [toggle] { return BoolSettingText(toggle->isChecked()); },
        BoolSetting([toggle](bool v) { toggle->setChecked(v); }));
}

void CommLogController::ShowCommInfoChkClick() {
    if (ShowCommInfoChk->isChecked()) {
        CommInfoFrm->show();
        // The saved position is used only when both coordinates are nonzero. Until the window is
        // first hidden or closed, both are 0, and show places the window wherever it puts it.
        if (CommInfoFrm->SavedLeft != 0 && CommInfoFrm->SavedTop != 0)
            CommInfoFrm->move(CommInfoFrm->SavedLeft, CommInfoFrm->SavedTop);
    } else {
        // The position is saved before hiding so that the next show can return the window to the
        // same place.
        CommInfoFrm->SavedTop = CommInfoFrm->y();
        CommInfoFrm->SavedLeft = CommInfoFrm->x();
        CommInfoFrm->hide();
    }
}

void CommLogController::RetranslateUi() {
    // The check allows this to be called before BuildSwitch has created the switch.
    if (ShowCommInfoChk) ShowCommInfoChk->SetTexts(tr("显示通讯信息"), tr("隐藏通讯信息"));
}

void CommLogController::LogPortError(const std::string& reason) {
    // An empty reason adds no line.
    if (reason.empty()) return;
    CommInfoFrm->RichEdit1->AppendLine(reason, kRed);
}

void CommLogController::ClearLog() {
    CommInfoFrm->RichEdit1->ClearLines();
}

}  // namespace tarvo
