#pragma once
// OperationRunner: runs the window's module work (connecting, reading and
// writing pages, copying, calibration steps, configuration files, scans) off
// the window's thread, one operation at a time, so the window keeps
// repainting and answering while a slow or silent module is waited for.
//
// An operation is a function taking an IOperationContext&: it reports
// progress through it (handed to the window's thread as the Progress signal)
// and checks Cancelled() between transactions. Whatever the operation finds
// out it keeps in variables captured by both functions; the `finished`
// function runs on the window's thread once the work has returned, and is
// where results are shown and message boxes opened.
//
// The title and the progress are kept as phrases, made again in the new
// language when it changes during the operation (Retranslate).
//
// Start refuses while an operation runs: nothing is queued behind the
// user's back. The main window disables every control that would start
// another operation while Busy() (see TMainForm::AddOperationControl).
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

#include "HandOverQueue.h"
#include "module/OperationContext.h"

namespace tarvo {

class OperationRunner : public QObject {
    Q_OBJECT
  public:
    using Work = std::function<void(IOperationContext&)>;
    using Finished = std::function<void()>;
    using Hook = std::function<void()>;
    // A text in the language in force; called on the window's thread, again
    // after each change of language.
    using Phrase = std::function<QString()>;

    explicit OperationRunner(QObject* parent = nullptr);
    // Cancels an operation still running and waits for it; its `finished`
    // function is not called any more.
    ~OperationRunner() override;

    // Runs `work` on the worker thread, then `finished` (may be empty) on the
    // window's thread. False, and nothing runs, while another operation runs.
    // Called on the window's thread only.
    bool Start(Phrase title, Work work, Finished finished = {});
    // A title that is never phrased again (a text without translation).
    bool Start(const QString& title, Work work, Finished finished = {});
    bool Busy() const { return busy_; }
    // The title of the operation under way (empty when idle).
    const QString& Title() const { return title_; }
    // The last progress text reported by the operation under way.
    const QString& ProgressText() const { return progressText_; }
    // Makes the title and the progress under way again in the language in
    // force and reports them (Progress); nothing when idle.
    void Retranslate();
    // A front's own progress (module procedures report OperationProgress),
    // phrased again after a change of language. `context` is the one the
    // runner handed the work; any other gets the text once, as it is now.
    static void Report(IOperationContext& context, Phrase phrase, int step, int steps);

    // Asks the operation under way to stop: Cancelled() turns true and the
    // cancel hook runs (on the calling thread), e.g. to abort the transaction
    // on the line. Nothing happens when idle.
    void Cancel();
    // True once the operation under way (or the last one) was cancelled.
    bool Cancelled() const { return cancelled_.load(); }

    // `cancel` runs at Cancel (to end the wait of the transaction under way);
    // `reset` runs at every Start before the work begins (to clear what
    // `cancel` did), both on the window's thread.
    void SetCancelHooks(Hook cancel, Hook reset);

    // Processes the events already queued, then events until no operation
    // runs or `timeoutMs` passed; true when idle. For closing the window and
    // for tests.
    bool WaitIdle(int timeoutMs);

  signals:
    void BusyChanged(bool busy);
    // What the operation under way is doing: text, step `step` of `steps`
    // (0 of 0 when it cannot tell).
    void Progress(const QString& text, int step, int steps);

  private:
    class Context;
    struct ProgressReport {
        Phrase phrase;
        int step;
        int steps;
    };
    void Show(const ProgressReport& report);
    // Invoked by name from the worker (the hand-over to the window's thread).
    Q_INVOKABLE void DeliverReports();
    Q_INVOKABLE void Finish();

    bool busy_ = false;
    Phrase titlePhrase_;
    QString title_;
    ProgressReport shown_;
    QString progressText_;
    std::atomic<bool> cancelled_{false};
    Finished finished_;
    Hook cancelHook_;
    Hook resetHook_;
    std::thread worker_;
    HandOverQueue<ProgressReport> reports_{this, "DeliverReports"};
};

}  // namespace tarvo
