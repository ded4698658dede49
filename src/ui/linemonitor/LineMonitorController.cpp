/*
 * Wires the "监听总线" button. A click with no operation running asks the settings page for its line,
 * has the master let go of the port, and then opens the monitor form. The form is made on the
 * first click and reused after that, and its way back is passed on as BackToMasterWork.
 */
#include "LineMonitorController.h"

#include <QPushButton>

#include "LineMonitorForm.h"
#include "session/LineSession.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {

LineMonitorController::LineMonitorController(LineSession& session, WindowServices services,
                                             std::function<std::optional<BusLine>()> line,
                                             QWidget* window)
    : QObject(window),
      session_(session),
      services_(std::move(services)),
      line_(std::move(line)),
      window_(window) {}

QPushButton* LineMonitorController::BuildButton() {
    MonitorBtn = Named(new QPushButton, "MonitorBtn");
    connect(MonitorBtn, &QPushButton::clicked, this, &LineMonitorController::MonitorBtnClick);
    session_.AddOperationControl(MonitorBtn);
    RetranslateUi();
    return MonitorBtn;
}

void LineMonitorController::RetranslateUi() {
    if (MonitorBtn) MonitorBtn->setText(tr("监听总线"));
}

void LineMonitorController::MonitorBtnClick() {
    if (session_.Busy()) return;
    const std::optional<BusLine> line = line_();
    // An empty line means the page refused it and already told the user why, so nothing is
    // released.
    if (!line) return;
    emit ReleasePortRequested();
    if (!MonitorForm) {
        MonitorForm = new TLineMonitorForm(services_, window_);
        connect(MonitorForm, &TLineMonitorForm::BackToMasterWork, this,
                &LineMonitorController::BackToMasterWork);
    }
    MonitorForm->Open(*line);
}

}  // namespace tarvo
