#include "OperationRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "texts/ProgressTexts.h"

namespace tarvo {

// The context the operation sees: reports are handed to the window's thread
// in the order they were made; the cancel flag is the runner's.
class OperationRunner::Context final : public IOperationContext {
  public:
    explicit Context(OperationRunner* runner) : runner_(runner) {}

    void Report(const OperationProgress& progress) override {
        Report(tarvo::ProgressText(progress), progress.step, progress.steps);
    }
    void Report(const std::string& text, int step, int steps) override {
        runner_->reports_.Push({QString::fromStdString(text), step, steps});
    }
    bool Cancelled() const override { return runner_->cancelled_.load(); }

  private:
    OperationRunner* runner_;
};

OperationRunner::OperationRunner(QObject* parent) : QObject(parent) {}

OperationRunner::~OperationRunner() {
    if (worker_.joinable()) {
        cancelled_ = true;
        if (cancelHook_) cancelHook_();
        worker_.join();
    }
    // Reports and the end still queued for this object go with it.
}

bool OperationRunner::Start(const QString& title, Work work, Finished finished) {
    if (busy_ || !work) return false;
    busy_ = true;
    title_ = title;
    progressText_ = title;
    finished_ = std::move(finished);
    cancelled_ = false;
    if (resetHook_) resetHook_();
    emit BusyChanged(true);
    emit Progress(title, 0, 0);
    worker_ = std::thread([this, work = std::move(work)] {
        Context context(this);
        work(context);
        QMetaObject::invokeMethod(this, "Finish", Qt::QueuedConnection);
    });
    return true;
}

void OperationRunner::DeliverReports() {
    for (const ProgressReport& r : reports_.TakeAll()) {
        progressText_ = r.text;
        emit Progress(r.text, r.step, r.steps);
    }
}

void OperationRunner::Finish() {
    if (worker_.joinable()) worker_.join();
    // Idle before `finished` runs, so it may start the next operation.
    Finished finished = std::move(finished_);
    finished_ = nullptr;
    busy_ = false;
    title_.clear();
    progressText_.clear();
    emit BusyChanged(false);
    if (finished) finished();
}

void OperationRunner::Cancel() {
    if (!busy_ || cancelled_) return;
    cancelled_ = true;
    if (cancelHook_) cancelHook_();
}

void OperationRunner::SetCancelHooks(Hook cancel, Hook reset) {
    cancelHook_ = std::move(cancel);
    resetHook_ = std::move(reset);
}

bool OperationRunner::WaitIdle(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // Events already queued go first: one of them may start an operation
    // (a button's click is often delivered that way).
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (busy_ && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (busy_) QThread::msleep(1);
    }
    return !busy_;
}

}  // namespace tarvo
