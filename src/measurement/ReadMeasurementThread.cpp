#include "ReadMeasurementThread.h"

#include <algorithm>

#include "../modbus/Modbus.h"

#ifdef __linux__
#include <pthread.h>
#endif

namespace tarvo {

namespace {

// However long a cycle took, the bus gets this much quiet time for the
// foreground operations before the next read of a single module. A line of
// modules is read round after round as fast as it answers: foreground work
// pauses it between two reads instead.
constexpr std::chrono::milliseconds kMinimumPause{50};

void NameThisThread() {
#ifdef __linux__
    // Linux keeps at most 15 characters of a thread name.
    pthread_setname_np(pthread_self(), "ReadMeasurement");
#endif
}

}  // namespace

TReadMeasurementThread::TReadMeasurementThread(PollIdleEvent* idleEvent, IMeasurementSink* sink)
    : idleEvent_(idleEvent), sink_(sink) {}

TReadMeasurementThread::~TReadMeasurementThread() {
    Terminate();
}

void TReadMeasurementThread::Start() {
    if (thread_.joinable()) return;
    {
        std::lock_guard lock(stopMutex_);
        stopRequested_ = false;
    }
    thread_ = std::thread([this] { Execute(); });
}

void TReadMeasurementThread::ConfigurePolling(const PollSettings& settings) {
    std::lock_guard lock(HandOverLock);
    Master = settings.Master;
    Targets = settings.Targets;
    Plan = settings.Plan;
    // A module claiming more than 8 channels must not push reads past the
    // buffer or rows past the grid's tables.
    for (PollTarget& target : Targets)
        target.valueCount = std::min<uint8_t>(target.valueCount, kMeasurementCapacity);
    PollInterval.store(settings.PollInterval);
}

void TReadMeasurementThread::SetPollInterval(uint16_t ms) {
    PollInterval.store(ms);
}

void TReadMeasurementThread::SetPollingEnabled(bool enabled) {
    pollingEnabled_.store(enabled);
}

bool TReadMeasurementThread::PollingEnabled() const {
    return pollingEnabled_.load();
}

bool TReadMeasurementThread::PausePolling(int timeoutMs) {
    std::unique_lock lock(cycleMutex_);
    // Disabled under the lock: a cycle either began before (and is waited
    // for) or sees the flag and does not begin.
    pollingEnabled_.store(false);
    return cycleEnded_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [this] { return !inCycle_; });
}

void TReadMeasurementThread::Terminate() {
    {
        std::lock_guard lock(stopMutex_);
        stopRequested_ = true;
    }
    stopCv_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool TReadMeasurementThread::TerminationRequested() {
    std::lock_guard lock(stopMutex_);
    return stopRequested_;
}

void TReadMeasurementThread::SleepUnlessTerminated(std::chrono::milliseconds duration) {
    std::unique_lock lock(stopMutex_);
    stopCv_.wait_for(lock, duration, [this] { return stopRequested_; });
}

void TReadMeasurementThread::Execute() {
    NameThisThread();
    using Clock = std::chrono::steady_clock;
    while (!TerminationRequested()) {
        const auto t0 = Clock::now();
        IRegisterAccess* master;
        {
            std::lock_guard lock(HandOverLock);
            master = Master;
            roundTargets_ = Targets;
            roundPlan_ = Plan;
        }
        const bool polls = pollingEnabled_.load() && master != nullptr && !roundTargets_.empty();
        if (polls) {
            idleEvent_->Reset();
            ++round_;
            askedInRound_ = 0;
            for (const PollTarget& target : roundTargets_) {
                if (!BeginRead()) break;
                ReadTarget(master, target);
                EndRead();
            }
            if (sink_ != nullptr) sink_->RoundEnded();
            idleEvent_->Set();
        }
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0);
        const auto wait = std::chrono::milliseconds(PollInterval.load()) - elapsed;
        // A round of several modules that outlasted the period: the next
        // begins at once, without a wait of no time (a system call a round).
        // A round that asked nobody (every module silent, none due for its
        // probe) waits as one module's does: without a period (a bench's) it
        // would spin, posting the same values without end.
        const bool several = polls && roundTargets_.size() > 1 && askedInRound_ > 0;
        if (several && wait.count() <= 0) continue;
        SleepUnlessTerminated(
            std::max(wait, several ? std::chrono::milliseconds(0) : kMinimumPause));
    }
}

bool TReadMeasurementThread::BeginRead() {
    std::lock_guard lock(cycleMutex_);
    // Checked under the lock: a read either began before PausePolling (and
    // is waited for) or sees the flag and does not begin.
    return inCycle_ = pollingEnabled_.load();
}

void TReadMeasurementThread::EndRead() {
    {
        std::lock_guard lock(cycleMutex_);
        inCycle_ = false;
    }
    cycleEnded_.notify_all();
}

TReadMeasurementThread::LastValues& TReadMeasurementThread::LastOf(uint8_t slave) {
    for (LastValues& last : last_)
        if (last.slave == slave) return last;
    last_.push_back(LastValues{slave, {}});
    return last_.back();
}

void TReadMeasurementThread::ReadTarget(IRegisterAccess* master, const PollTarget& asked) {
    PollTarget target = asked;
    const auto nowMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    limits_ = {};
    if (roundPlan_ != nullptr) {
        const PollTurn turn = roundPlan_->Turn(*master, this, target, nowMs());
        if (turn.valueCount != 0)
            target.valueCount = std::min<uint8_t>(turn.valueCount, kMeasurementCapacity);
        if (!turn.read) return Post(target, false, false, kResultOk);
        limits_ = turn.limits;
    }
    if (target.valueCount == 0) return;  // its channels not known yet
    LastValues& last = LastOf(target.slave);
    ++askedInRound_;
    // The master copies the reply into our buffer while it still holds its
    // lock, so a foreground transaction cannot overwrite the values first.
    int32_t result = kResultOk;
    const float* read =
        master->ReadInputValues(this, target.slave, &result, target.valueCount, 0, readBuffer_);
    limits_ = {};
    if (read != nullptr) std::copy_n(readBuffer_, target.valueCount, last.values);
    if (roundPlan_ != nullptr)
        roundPlan_->Outcome(target, read != nullptr ? kResultOk : result, nowMs());
    Post(target, true, read != nullptr, read != nullptr ? kResultOk : result);
}

void TReadMeasurementThread::Post(const PollTarget& target, bool asked, bool valid,
                                  int32_t result) {
    const LastValues& last = LastOf(target.slave);
    MeasurementMessage message;
    message.slave = target.slave;
    message.values.assign(last.values, last.values + target.valueCount);
    message.valid = valid ? 1 : 0;
    message.round = round_;
    message.asked = asked;
    message.result = result;
    if (sink_ != nullptr) sink_->PostMeasurement(std::move(message));
}

}  // namespace tarvo
