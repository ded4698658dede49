#pragma once
// Stands between the master and the window's status panel and log view, so
// a transaction run by the operation runner's worker thread shows its status
// ("开始发送", the red "第N次重试") and its log lines as they happen, drawn by
// the window's thread in the order they were made.
//
// Called on the window's thread, it draws at once (after anything still
// queued), as when the master ran there; called on another thread, it queues
// the call and the window's thread draws it at its next turn.
#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <vector>

#include "HandOverQueue.h"
#include "modbus/MasterSinks.h"

namespace tarvo {

class MasterSinkRelay : public QObject, public IStatusPanel, public ILogSink {
    Q_OBJECT
  public:
    // The panel must live as long as the relay; it may be null.
    MasterSinkRelay(IStatusPanel* panel, ILogSink* log, QObject* parent = nullptr);

    // Where the log lines go from now on (window's thread only); whatever is
    // still queued goes to the previous target first.
    void SetLogTarget(ILogSink* log);
    // Where the status goes from now on (window's thread only).
    void SetPanel(IStatusPanel* panel);
    ILogSink* LogTarget() const { return log_; }
    // Draws everything queued so far (window's thread only; invoked by name
    // for the hand-over from other threads).
    Q_INVOKABLE void Drain();

    // IStatusPanel
    void ShowStatus(const std::string& caption, Colour colour) override;
    // ILogSink
    void AppendLine(const std::string& text, Colour colour) override;
    int LineCount() const override;
    void ClearLines() override;
    void FocusLog() override;
    bool LogWindowVisible() const override;

  private:
    bool OnWindowThread() const;
    void Run(std::function<void()> call);
    void Remember();

    IStatusPanel* panel_;
    ILogSink* log_;
    HandOverQueue<std::function<void()>> queued_{this, "Drain"};
    // What another thread may ask of the log without touching its widget:
    // the line count and the window's visibility as of the last drawing,
    // with lines queued since counted in.
    std::atomic<int> lines_{0};
    std::atomic<bool> visible_{false};
};

}  // namespace tarvo
