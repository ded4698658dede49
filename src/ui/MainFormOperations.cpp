// The main window's side of the operation runner and of polling: the busy
// bar beside the connection state, and the session's operations and polling
// as the window's own.
#include <QBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include "MainForm.h"
#include "connection/ConnectionController.h"
#include "session/OperationBar.h"
#include "session/OperationRunner.h"

namespace tarvo {

void TMainForm::SetUpOperations() {
    // The busy bar shares the bottom strip with the connection state, its
    // room kept while idle: nothing in the window moves or grows when an
    // operation starts or ends.
    auto* bar = new OperationBar(Runner(), this);
    QSizePolicy policy = bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(policy);
    QStatusBar* strip = connection_->BuildStrip();
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) column->addWidget(strip);
    strip->addPermanentWidget(bar, 3);
    AddOperationControl(connection_->_OpenCommBtn);
    AddOperationControl(SetPasswordBtn);
    AddOperationControl(DuplicateBtn);
    // The page tabs too, except during a page fill (see FillParamPage).
    AddOperationControl(PageControl1);
    AddOperationControl(scan_->ScanBtn);
}

void TMainForm::AddOperationControl(QWidget* control) {
    session_->AddOperationControl(control);
}

OperationRunner* TMainForm::Runner() const {
    return session_->Runner();
}

bool TMainForm::Busy() const {
    return session_->Busy();
}

bool TMainForm::WaitIdle(int timeoutMs) {
    return session_->WaitIdle(timeoutMs);
}

bool TMainForm::RunOperation(const QString& title, std::function<void(IOperationContext&)> work,
                             std::function<void()> finished) {
    return session_->RunOperation(title, std::move(work), std::move(finished));
}

void TMainForm::SetPolling(bool resume) {
    session_->SetPolling(resume);
}

void TMainForm::PurgeMeasurementMessages() {
    session_->PurgeMeasurementMessages();
}

}  // namespace tarvo
