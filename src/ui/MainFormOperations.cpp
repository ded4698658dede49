// The main window's side of the operation runner: the busy bar, the controls
// disabled while an operation runs, and pausing polling around each one.
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include "MainForm.h"
#include "session/MasterSinkRelay.h"
#include "session/OperationBar.h"
#include "session/OperationControls.h"
#include "session/OperationRunner.h"
#include "modbus/ModbusMaster.h"

namespace tarvo {
namespace {

// How long the worker waits for a polling cycle under way: one read with
// every retry at the longest time-out ends well within it.
constexpr int kPollPauseWaitMs = 120000;
// How often that wait looks at "取消".
constexpr int kCancelCheckMs = 20;

// Returns once polling is paused with the cycle under way ended, or the
// operation was cancelled, or the wait gave up. Polling stays disabled in
// every case: a cycle still under way is the master lock's to order.
void PausePollingUnlessCancelled(TReadMeasurementThread& poller, const IOperationContext& context) {
    QElapsedTimer waited;
    waited.start();
    while (!poller.PausePolling(kCancelCheckMs)) {
        if (context.Cancelled() || waited.elapsed() >= kPollPauseWaitMs) return;
    }
}

}  // namespace

void TMainForm::SetUpOperations() {
    runner_ = new OperationRunner(this);
    operationControls_ = new OperationControls(this);
    // "取消" ends the transaction under way at once; the next operation
    // starts with a master that sends again.
    runner_->SetCancelHooks([this] { Master->CancelForeground(true); },
                            [this] { Master->CancelForeground(false); });
    connect(runner_, &OperationRunner::BusyChanged, this, &TMainForm::OnOperationBusy);
    // The label beside the live values says what the operation does too.
    connect(runner_, &OperationRunner::Progress, this, [this](const QString& text) {
        if (!StateLabel->isHidden()) StateLabel->setText(text);
    });

    // The busy bar shares the bottom strip with the connection state, its
    // room kept while idle: nothing in the window moves or grows when an
    // operation starts or ends.
    operationBar_ = new OperationBar(runner_, this);
    QSizePolicy policy = operationBar_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    operationBar_->setSizePolicy(policy);
    SetUpConnectionIndicator()->addPermanentWidget(operationBar_, 3);
    AddOperationControl(_OpenCommBtn);
    AddOperationControl(SetPasswordBtn);
    AddOperationControl(DuplicateBtn);
    // The page tabs too, except during a page fill (see FillParamPage).
    AddOperationControl(PageControl1);
    AddOperationControl(ScanBtn);
}

void TMainForm::AddOperationControl(QWidget* control) {
    operationControls_->Add(control);
}

void TMainForm::OnOperationBusy(bool busy) {
    operationControls_->SetBusy(busy);
}

bool TMainForm::Busy() const {
    return runner_ && runner_->Busy();
}

bool TMainForm::WaitIdle(int timeoutMs) {
    return !runner_ || runner_->WaitIdle(timeoutMs);
}

bool TMainForm::RunOperation(const QString& title, std::function<void(IOperationContext&)> work,
                             std::function<void()> finished) {
    if (!runner_ || !work) return false;
    TReadMeasurementThread* poller = ReadMeasurementThread.get();
    return runner_->Start(
        title,
        [poller, work = std::move(work)](IOperationContext& context) {
            // The line belongs to the operation: the cycle under way ends
            // first. That cycle may be waiting out a late reply for seconds,
            // so "取消" is heard meanwhile; the work then ends as at any
            // cancel, the master refusing all but its clean-up.
            if (poller) PausePollingUnlessCancelled(*poller, context);
            work(context);
        },
        [this, finished = std::move(finished)] {
            // Everything the master showed is drawn before the outcome is.
            MasterSinks->Drain();
            SetPolling(true);
            if (finished) finished();
        });
}

}  // namespace tarvo
