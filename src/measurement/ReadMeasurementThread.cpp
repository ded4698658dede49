#include "ReadMeasurementThread.h"

#include <algorithm>

#ifdef __linux__
#include <pthread.h>
#endif

namespace tarvo {

namespace {

// However long a cycle took, the bus gets this much quiet time for the
// foreground operations before the next read.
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
    SlaveAddress = settings.SlaveAddress;
    // A module claiming more than 8 channels must not push reads past the
    // buffer or rows past the grid's tables.
    ValueCount = std::min<uint8_t>(settings.ValueCount, kMeasurementCapacity);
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
        bool run = false;
        {
            std::lock_guard lock(cycleMutex_);
            run = inCycle_ = pollingEnabled_.load();
        }
        if (run) {
            idleEvent_->Reset();
            RunCycle();
            idleEvent_->Set();
            {
                std::lock_guard lock(cycleMutex_);
                inCycle_ = false;
            }
            cycleEnded_.notify_all();
        }
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0);
        const auto wait = std::chrono::milliseconds(PollInterval.load()) - elapsed;
        SleepUnlessTerminated(std::max(wait, kMinimumPause));
    }
}

void TReadMeasurementThread::RunCycle() {
    IRegisterAccess* master;
    uint8_t slave;
    uint8_t count;
    {
        std::lock_guard lock(HandOverLock);
        master = Master;
        slave = SlaveAddress;
        count = ValueCount;
    }
    if (master == nullptr || count == 0) return;  // not configured yet

    // The master copies the reply into our buffer while it still holds its
    // lock, so a foreground transaction cannot overwrite the values first.
    const float* read = master->ReadInputValues(this, slave, nullptr, count, 0, readBuffer_);
    if (read != nullptr) {
        std::copy_n(readBuffer_, count, MeasurementValues);
        ValuesValid = 1;
    } else {
        ValuesValid = 0;
    }

    MeasurementMessage message;
    message.values.assign(MeasurementValues, MeasurementValues + count);
    message.valid = ValuesValid;
    if (sink_ != nullptr) sink_->PostMeasurement(std::move(message));
}

}  // namespace tarvo
