/*
 * Relays the master's status and log calls to the window's widgets. On the window's thread a call
 * runs at once, after draining the queue. On any other thread it is pushed to a hand-over queue
 * that Drain empties on the window's thread. Line count and log visibility are cached in atomics,
 * refreshed after each drawing, so other threads can read them without touching the widget.
 */
#include "MasterSinkRelay.h"

#include <QThread>

namespace tarvo {

MasterSinkRelay::MasterSinkRelay(IStatusPanel* panel, ILogSink* log, QObject* parent)
    : QObject(parent), panel_(panel), log_(log) {
    // Starts the cache from the log as it is now, so LineCount and LogWindowVisible are right
    // before anything is drawn.
    Remember();
}

bool MasterSinkRelay::OnWindowThread() const {
    return QThread::currentThread() == thread();
}

void MasterSinkRelay::Remember() {
    lines_ = log_ ? log_->LineCount() : 0;
    visible_ = log_ && log_->LogWindowVisible();
}

void MasterSinkRelay::SetPanel(IStatusPanel* panel) {
    Drain();
    panel_ = panel;
}

void MasterSinkRelay::SetLogTarget(ILogSink* log) {
    Drain();
    log_ = log;
    Remember();
}

void MasterSinkRelay::Run(std::function<void()> call) {
    if (OnWindowThread()) {
        // Queued calls run first, so lines made earlier on the worker are not drawn after this
        // one.
        Drain();
        call();
        Remember();
        return;
    }
    queued_.Push(std::move(call));
}

void MasterSinkRelay::Drain() {
    std::vector<std::function<void()>> calls = queued_.TakeAll();
    if (calls.empty()) return;
    for (auto& call : calls) call();
    Remember();
}

void MasterSinkRelay::ShowStatus(const std::string& caption, Colour colour) {
    IStatusPanel* panel = panel_;
    if (!panel) return;
    Run([panel, caption, colour] { panel->ShowStatus(caption, colour); });
}

void MasterSinkRelay::AppendLine(const std::string& text, Colour colour) {
    ++lines_;
    Run([this, text, colour] {
        if (log_) log_->AppendLine(text, colour);
    });
}

int MasterSinkRelay::LineCount() const {
    return lines_;
}

void MasterSinkRelay::ClearLines() {
    lines_ = 0;
    Run([this] {
        if (log_) log_->ClearLines();
    });
}

void MasterSinkRelay::FocusLog() {
    Run([this] {
        if (log_) log_->FocusLog();
    });
}

bool MasterSinkRelay::LogWindowVisible() const {
    return visible_;
}

}  // namespace tarvo
