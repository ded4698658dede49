/*
 * Runs one operation at a time on a std::thread. Start records the title, clears the cancel flag
 * and runs the reset hook before the worker calls the work with a Context. The worker then queues
 * Finish, which joins it, clears the state and only then calls `finished`. Progress reports pass
 * through a hand-over queue emptied by DeliverReports on the window's thread. They are kept as
 * phrases, so Retranslate can word them again.
 */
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
        // The text is made from the progress each time the phrase is called, so a change of
        // language rewords it.
        Push([progress] { return QString::fromStdString(tarvo::ProgressText(progress)); },
             progress.step, progress.steps);
    }
    void Report(const std::string& text, int step, int steps) override {
        Push([text = QString::fromStdString(text)] { return text; }, step, steps);
    }
    void Push(Phrase phrase, int step, int steps) {
        runner_->reports_.Push({std::move(phrase), step, steps});
    }
    bool Cancelled() const override { return runner_->cancelled_.load(); }

  private:
    OperationRunner* runner_;
};

OperationRunner::OperationRunner(QObject* parent) : QObject(parent) {}

OperationRunner::~OperationRunner() {
    // The flag and the hook make the work return soon; the join keeps the worker from using this
    // object after it is gone.
    if (worker_.joinable()) {
        cancelled_ = true;
        if (cancelHook_) cancelHook_();
        worker_.join();
    }
    // Reports and the end still queued for this object go with it.
}

bool OperationRunner::Start(const QString& title, Work work, Finished finished) {
    return Start([title] { return title; }, std::move(work), std::move(finished));
}

bool OperationRunner::Start(Phrase title, Work work, Finished finished) {
    if (busy_ || !work || !title) return false;
    busy_ = true;
    titlePhrase_ = std::move(title);
    title_ = titlePhrase_();
    shown_ = {titlePhrase_, 0, 0};
    progressText_ = title_;
    finished_ = std::move(finished);
    cancelled_ = false;
    if (resetHook_) resetHook_();
    emit BusyChanged(true);
    emit Progress(progressText_, 0, 0);
    worker_ = std::thread([this, work = std::move(work)] {
        Context context(this);
        work(context);
        // The worker only queues Finish; everything after the work happens on the runner's own
        // thread.
        QMetaObject::invokeMethod(this, "Finish", Qt::QueuedConnection);
    });
    return true;
}

void OperationRunner::DeliverReports() {
    for (const ProgressReport& r : reports_.TakeAll()) Show(r);
}

void OperationRunner::Show(const ProgressReport& report) {
    shown_ = report;
    // The phrase is called here, on the window's thread, in the language in force now.
    progressText_ = report.phrase();
    emit Progress(progressText_, report.step, report.steps);
}

void OperationRunner::Retranslate() {
    if (!busy_) return;
    title_ = titlePhrase_();
    Show(shown_);
}

void OperationRunner::Report(IOperationContext& context, Phrase phrase, int step, int steps) {
    if (auto* own = dynamic_cast<Context*>(&context))
        own->Push(std::move(phrase), step, steps);
    else
        context.Report(phrase().toStdString(), step, steps);
}

void OperationRunner::Finish() {
    // The worker queued this call as its last step, so the join waits only for its thread to end.
    if (worker_.joinable()) worker_.join();
    // Idle before `finished` runs, so it may start the next operation.
    Finished finished = std::move(finished_);
    finished_ = nullptr;
    busy_ = false;
    titlePhrase_ = nullptr;
    shown_ = {};
    title_.clear();
    progressText_.clear();
    emit BusyChanged(false);
    if (finished) finished();
}

void OperationRunner::Cancel() {
    // A second Cancel does nothing, so the cancel hook runs at most once per operation.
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
    // Each pass processes events for at most 5 ms, then sleeps 1 ms if still busy, so the queued
    // Finish gets delivered and clears busy_.
    while (busy_ && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (busy_) QThread::msleep(1);
    }
    return !busy_;
}

}  // namespace tarvo
