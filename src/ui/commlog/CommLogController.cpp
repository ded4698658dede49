#include "CommLogController.h"

#include "CommInfoForm.h"
#include "session/MasterSinkRelay.h"
#include "session/ModuleSession.h"
#include "toolkit/LogView.h"
#include "toolkit/PropertyStore.h"
#include "toolkit/SettingValues.h"
#include "toolkit/ToggleSwitch.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {

CommLogController::CommLogController(ModuleSession& session, WindowServices services,
                                     QWidget* window)
    : QObject(window), session_(session), services_(std::move(services)), window_(window) {}

ToggleSwitch* CommLogController::BuildSwitch(QWidget* bar) {
    ShowCommInfoChk =
        Named(new ToggleSwitch(QStringLiteral("显示通讯信息"), QStringLiteral("隐藏通讯信息"), bar),
              "ShowCommInfoChk");
    ShowCommInfoChk->setChecked(true);
    connect(ShowCommInfoChk, &ToggleSwitch::clicked, this,
            &CommLogController::ShowCommInfoChkClick);
    return ShowCommInfoChk;
}

void CommLogController::BuildLogWindow() {
    CommInfoFrm =
        new TCommInfoFrm(services_.messages, services_.fileDialogs, services_.clock, window_);
    CommInfoFrm->SetCloseHandler([this] { ShowCommInfoChk->setChecked(false); });
    session_.Sinks()->SetLogTarget(CommInfoFrm->RichEdit1);
}

void CommLogController::RegisterSettings(PropertyStore& store) {
    ToggleSwitch* toggle = ShowCommInfoChk;
    store.Add(
        "ShowCommInfoChk.Checked", [toggle] { return BoolSettingText(toggle->isChecked()); },
        BoolSetting([toggle](bool v) { toggle->setChecked(v); }));
}

void CommLogController::ShowCommInfoChkClick() {
    if (ShowCommInfoChk->isChecked()) {
        CommInfoFrm->show();
        if (CommInfoFrm->SavedLeft != 0 && CommInfoFrm->SavedTop != 0)
            CommInfoFrm->move(CommInfoFrm->SavedLeft, CommInfoFrm->SavedTop);
    } else {
        CommInfoFrm->SavedTop = CommInfoFrm->y();
        CommInfoFrm->SavedLeft = CommInfoFrm->x();
        CommInfoFrm->hide();
    }
}

void CommLogController::LogPortError(const std::string& reason) {
    if (reason.empty()) return;
    CommInfoFrm->RichEdit1->AppendLine(reason, kRed);
}

void CommLogController::ClearLog() {
    CommInfoFrm->RichEdit1->ClearLines();
}

}  // namespace tarvo
