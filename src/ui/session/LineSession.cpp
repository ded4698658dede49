#include "LineSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "MasterSinkRelay.h"
#include "MeasurementEvent.h"
#include "MeasurementPoster.h"
#include "OperationControls.h"
#include "OperationRunner.h"
#include "modbus/ModbusMaster.h"
#include "module/LineMaster.h"
#include "paramdb/ParamDb.h"
#include "serial/SerialPort.h"
#include "texts/LinkTexts.h"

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

LineSession::LineSession(std::unique_ptr<ISerialPort> port, IStatusPanel* panel, ILogSink* log,
                         QObject* parent)
    : QObject(parent), Comm1(std::move(port)), inView_(std::make_unique<BusModule>()) {
    ParamShowIndex(&inView_->catalogue);
    sinks_ = new MasterSinkRelay(panel, log, this);
    Master = MakeModuleMaster(Comm1.get(), sinks_, sinks_);
    Master->SetResultWording(LineResultText);
    MeasurementSink = std::make_unique<MeasurementPoster>(this);
    runner_ = new OperationRunner(this);
    controls_ = new OperationControls(this);
    // "取消" ends the transaction under way at once; the next operation
    // starts with a master that sends again.
    runner_->SetCancelHooks([this] { Master->CancelForeground(true); },
                            [this] { Master->CancelForeground(false); });
    connect(runner_, &OperationRunner::BusyChanged, this, [this](bool busy) {
        controls_->SetBusy(busy);
        emit BusyChanged(busy);
    });
}

LineSession::~LineSession() {
    // An operation still running ends (cancelled) before what it uses goes.
    delete runner_;
    runner_ = nullptr;
    // The thread reads through the master; it must be gone before the master.
    if (ReadMeasurementThread) ReadMeasurementThread->Terminate();
    ReadMeasurementThread.reset();
    if (ParamShownIndex() == &inView_->catalogue) ParamShowIndex(nullptr);
}

int32_t LineSession::AccessCode() const {
    return inView_->catalogue.accessCode;
}

bool LineSession::RunOperation(std::function<QString()> title,
                               std::function<void(IOperationContext&)> work,
                               std::function<void()> finished) {
    if (!runner_ || !work) return false;
    TReadMeasurementThread* poller = ReadMeasurementThread.get();
    return runner_->Start(
        std::move(title),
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
            sinks_->Drain();
            SetPolling(true);
            if (finished) finished();
        });
}

bool LineSession::Busy() const {
    return runner_ && runner_->Busy();
}

bool LineSession::Cancelled() const {
    return runner_ && runner_->Cancelled();
}

void LineSession::Cancel() {
    if (runner_) runner_->Cancel();
}

bool LineSession::WaitIdle(int timeoutMs) {
    return !runner_ || runner_->WaitIdle(timeoutMs);
}

void LineSession::AddOperationControl(QWidget* control) {
    controls_->Add(control);
}

void LineSession::KeepUsableNext(QWidget* control) {
    controls_->KeepUsableNext(control);
}

void LineSession::StartPolling(uint8_t slave, uint8_t valueCount) {
    StartPolling(std::vector<PollTarget>{{slave, valueCount}});
}

void LineSession::StartPolling(const std::vector<PollTarget>& targets, IPollPlan* plan) {
    PollSettings.Master = Master.get();
    PollSettings.Plan = plan;
    PollSettings.PollInterval = kPollPeriodMs;
    PollSettings.Targets = targets;
    if (!ReadMeasurementThread) {
        ReadMeasurementThread =
            std::make_unique<TReadMeasurementThread>(&PollIdleEvent, MeasurementSink.get());
        // The first read must already use these settings.
        ReadMeasurementThread->ConfigurePolling(PollSettings);
        ReadMeasurementThread->SetPollInterval(PollSettings.PollInterval);
        ReadMeasurementThread->Start();
    } else {
        ReadMeasurementThread->ConfigurePolling(PollSettings);
        ReadMeasurementThread->SetPollInterval(PollSettings.PollInterval);
    }
}

void LineSession::SetPolling(bool resume) {
    if (!ReadMeasurementThread) return;
    if (resume) {
        // An operation under way, or a calibration point being taken, owns
        // the line; polling comes back when it ends.
        if (Busy() || holdPolling_) return;
        ReadMeasurementThread->SetPollingEnabled(true);
        return;
    }
    // No new cycle begins; the current one ends (bounded) before the line
    // is used by the foreground transaction that follows. (An operation
    // pauses polling on its worker with PausePolling instead.)
    ReadMeasurementThread->SetPollingEnabled(false);
    (void)PollIdleEvent.Wait(1000);
}

bool LineSession::PollingEnabled() const {
    return ReadMeasurementThread && ReadMeasurementThread->PollingEnabled();
}

void LineSession::PurgeMeasurementMessages() {
    // Removed posted events are deleted, and their values with them.
    MeasurementSink->Purge();
    ++purges_;
}

void LineSession::Shutdown() {
    // Whatever runs ends now; nothing it would still report is shown.
    Master->SetAbort(true);
    if (runner_) {
        runner_->Cancel();
        runner_->WaitIdle(5000);
    }
    SetPolling(false);
}

bool LineSession::event(QEvent* event) {
    if (event->type() == MeasurementEvent::EventType()) {
        // A round's results in turn; a purge made by one of them (the line
        // reopened, say) drops the rest as it drops the rounds still queued.
        const uint64_t purges = purges_;
        for (const MeasurementMessage& message :
             static_cast<MeasurementEvent*>(event)->Messages()) {
            if (purges_ != purges) return true;
            emit MeasurementArrived(message);
        }
        emit RoundArrived();
        return true;
    }
    return QObject::event(event);
}

}  // namespace tarvo
