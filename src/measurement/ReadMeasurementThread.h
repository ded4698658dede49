#pragma once
// The background thread that reads every channel's live value each period and
// hands each result to an IMeasurementSink (the window's posts it to the GUI
// thread). Foreground work pauses it between cycles; the master's lock keeps
// its transactions and theirs apart.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "../modbus/MasterSinks.h"
#include "../modbus/RegisterAccess.h"
#include "PollIdleEvent.h"

namespace tarvo {

// How often the live values are read, ms: the window's grid and the command
// line's monitor alike.
constexpr uint16_t kPollPeriodMs = 100;

struct PollSettings {
    IRegisterAccess* Master = nullptr;
    uint16_t PollInterval = kPollPeriodMs;  // ms
    uint8_t SlaveAddress = 1;
    uint8_t ValueCount = 0;  // ChannelCount + 2
};

// One cycle's result; owns its values and carries their count.
struct MeasurementMessage {
    std::vector<float> values;
    uint32_t valid = 0;
};

// Receives each cycle's result on the polling thread; the GUI implements it by
// posting an event to the main window (never blocking on the GUI thread).
class IMeasurementSink {
  public:
    virtual ~IMeasurementSink() = default;
    virtual void PostMeasurement(MeasurementMessage&& message) = 0;
};

constexpr int kMeasurementCapacity = 15;

class TReadMeasurementThread : public ICaller {
  public:
    TReadMeasurementThread(PollIdleEvent* idleEvent, IMeasurementSink* sink);
    ~TReadMeasurementThread() override;  // requests termination and joins

    // Starts Execute on its own thread; call after ConfigurePolling.
    void Start();
    void ConfigurePolling(const PollSettings& settings);
    void SetPollInterval(uint16_t ms);
    void SetPollingEnabled(bool enabled);
    bool PollingEnabled() const;
    // Stops polling and waits (at most `timeoutMs`) until the cycle under way,
    // if any, has ended: afterwards the thread touches neither the master nor
    // its port until polling is enabled again. False when the wait ran out.
    bool PausePolling(int timeoutMs);
    // Orderly stop: asks the loop to end at its next check and joins it.
    void Terminate();

    bool IsBackground() const override { return true; }

  private:
    void Execute();
    void RunCycle();
    // Returns early when termination is requested, so Terminate never waits a
    // whole period.
    void SleepUnlessTerminated(std::chrono::milliseconds duration);
    bool TerminationRequested();

    PollIdleEvent* idleEvent_;
    IMeasurementSink* sink_;

    // Guards the settings below: ConfigurePolling writes them on the GUI
    // thread, and each cycle takes them together, so the count a message
    // carries always belongs to the values read for it.
    std::mutex HandOverLock;
    IRegisterAccess* Master = nullptr;
    uint8_t SlaveAddress = 1;
    uint8_t ValueCount = 0;

    std::atomic<uint16_t> PollInterval{kPollPeriodMs};
    std::atomic<bool> pollingEnabled_{true};

    // Touched by the polling thread only.
    uint32_t ValuesValid = 0;
    float MeasurementValues[kMeasurementCapacity] = {};
    // The master writes here; a failed read may leave it half written, which
    // must not reach MeasurementValues.
    float readBuffer_[kMeasurementCapacity] = {};

    // Whether a cycle is under way; PausePolling waits on it.
    std::mutex cycleMutex_;
    std::condition_variable cycleEnded_;
    bool inCycle_ = false;

    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stopRequested_ = false;
    std::thread thread_;
};

}  // namespace tarvo
