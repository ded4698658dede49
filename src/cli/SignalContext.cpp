#include "SignalContext.h"

#include <atomic>
#include <csignal>

#include "Console.h"
#include "texts/ProgressTexts.h"

namespace tarvo::cli {
namespace {

// Only lock-free atomics are touched from the handler.
std::atomic<int> signalCount{0};
std::atomic<TModbusMaster*> abortTarget{nullptr};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<TModbusMaster*>::is_always_lock_free);

extern "C" void OnStopSignal(int) {
    signalCount.fetch_add(1);
    // CancelForeground stores one lock-free atomic flag. A cancel, not the
    // closing window's abort: the transaction it ends reports a cancel.
    if (TModbusMaster* master = abortTarget.load()) master->CancelForeground(true);
}

void Install(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A hang-up (the ssh session or terminal gone) ends the run as SIGTERM
    // does: what was recorded is kept.
    for (int stop : {SIGINT, SIGTERM, SIGHUP}) sigaction(stop, &action, nullptr);
    // A reader gone (`monitor | head -1`, a capture viewer closed) shows as
    // a failed write instead of ending the process with the record unsaved.
    action.sa_handler = handler == SIG_DFL ? SIG_DFL : SIG_IGN;
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace

SignalContext::SignalContext(bool verbose) : verbose_(verbose) {
    signalCount = 0;
    Install(OnStopSignal);
}

SignalContext::~SignalContext() {
    Install(SIG_DFL);
    abortTarget = nullptr;
}

void SignalContext::Report(const OperationProgress& progress) {
    Report(ProgressText(progress), progress.step, progress.steps);
}

void SignalContext::Report(const std::string& text, int step, int steps) {
    if (!verbose_) return;
    if (steps > 0)
        PrintErr(
            QStringLiteral("%1 (%2/%3)").arg(QString::fromStdString(text)).arg(step).arg(steps));
    else
        PrintErr(QString::fromStdString(text));
}

bool SignalContext::Cancelled() const {
    if (signalCount.load() > 0) return true;
    // Nobody reads the results any more: the run ends as if stopped, its
    // files kept.
    if (!OutputClosed()) return false;
    if (TModbusMaster* master = abortTarget.load()) master->CancelForeground(true);
    return true;
}

void SignalContext::SetMaster(TModbusMaster* master) {
    abortTarget = master;
    // A signal that came before the master existed stops it too.
    if (master != nullptr && Cancelled()) master->CancelForeground(true);
}

}  // namespace tarvo::cli
