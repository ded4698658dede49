#pragma once
// The modules of --address LIST on one line for monitor and bench: the line
// opened, listened to before the first request, each module identified
// into a module of its own, and the poller reading them in turn through
// the plan that keeps a silent or doubled one from holding up the rest.

#include <QString>
#include <memory>
#include <vector>

#include "CliSession.h"
#include "MessageQueue.h"
#include "SignalContext.h"
#include "module/BusPollPlan.h"

namespace tarvo::cli {

class BusSession {
  public:
    explicit BusSession(const CliRequest& request);
    ~BusSession();

    // kExitDone, or the exit code after the message was given (Fail).
    int Open(SignalContext& context);
    // Starts the poller: a round every `intervalMs` at most (0: as fast as
    // the line answers).
    void StartPolling(uint16_t intervalMs = kPollPeriodMs);
    // Ends the poller (the read under way may end as it would).
    void StopPolling();

    CliSession& Session() { return session_; }
    // After StartPolling.
    TReadMeasurementThread& Poller() { return *poller_; }
    MessageQueue& Queue() { return queue_; }
    BusPollPlan& Plan() { return *plan_; }
    // The modules as identified at the start, in the order polled.
    const std::vector<BusModule>& Modules() const { return modules_; }
    BusPollEntry EntryOf(uint8_t slave) const;
    // The widest module's channel count.
    int WidestChannels() const;

  private:
    const CliRequest& request_;
    CliSession session_;
    std::vector<BusModule> modules_;
    std::unique_ptr<BusPollPlan> plan_;
    MessageQueue queue_;
    PollIdleEvent idle_;
    std::unique_ptr<TReadMeasurementThread> poller_;
};

}  // namespace tarvo::cli
