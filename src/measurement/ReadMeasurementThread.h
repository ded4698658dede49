#pragma once
// The background thread that reads the live values of the modules of a line
// in turn, one round per period, and hands each module's result to an
// IMeasurementSink (the window's posts it to the GUI thread). One module is
// read every period as the window's grid wants it; several are read one
// after the other, the round as long as the line takes. Foreground work
// pauses it between two reads; the master's lock keeps its transactions and
// theirs apart.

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
#include "PollPlan.h"

namespace tarvo {

// How often the live values are read, ms: the window's grid and the command
// line's monitor alike.
constexpr uint16_t kPollPeriodMs = 100;

// A module to read: its slave address and how many values (its channels
// and the two cold junctions).
struct PollTarget {
    uint8_t slave = 1;
    uint8_t valueCount = 0;  // ChannelCount + 2
    friend bool operator==(const PollTarget&, const PollTarget&) = default;
};

struct PollSettings {
    IRegisterAccess* Master = nullptr;
    uint16_t PollInterval = kPollPeriodMs;  // ms, from the start of one round to the next
    std::vector<PollTarget> Targets;        // read in this order each round
    // Several modules: which are read each round and how (not owned; it
    // outlives the polling). None: every target every round at the
    // master's own limits.
    IPollPlan* Plan = nullptr;
};

// One module's result of a round; owns its values and carries their count.
struct MeasurementMessage {
    uint8_t slave = 0;
    std::vector<float> values;
    uint32_t valid = 0;
    uint64_t round = 0;  // 1, 2, ...: the round the values were read in
    bool asked = true;   // false: the plan left the module out this round
    int32_t result = 0;  // the read's result code (kResultOk ...)
};

// Receives each module's result on the polling thread; the GUI implements it
// by posting to the main window (never blocking on the GUI thread).
class IMeasurementSink {
  public:
    virtual ~IMeasurementSink() = default;
    virtual void PostMeasurement(MeasurementMessage&& message) = 0;
    // After the last result of a round, also of one cut short by a pause,
    // and before the poller counts as idle: a sink may hand a round's
    // results over together (one wake of the window per round of a line,
    // not one per module).
    virtual void RoundEnded() {}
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
    // Stops polling and waits (at most `timeoutMs`) until the read under way,
    // if any, has ended (the rest of its round is left out): afterwards the
    // thread touches neither the master nor its port until polling is
    // enabled again. False when the wait ran out.
    bool PausePolling(int timeoutMs);
    // Orderly stop: asks the loop to end at its next check and joins it.
    void Terminate();

    bool IsBackground() const override { return true; }
    // The plan's limits for the read under way (polling thread only).
    RequestLimits Limits() const override { return limits_; }

  private:
    void Execute();
    // A read of one target begins only while polling is enabled; PausePolling
    // waits for the end of the one under way.
    bool BeginRead();
    void EndRead();
    void ReadTarget(IRegisterAccess* master, const PollTarget& target);
    void Post(const PollTarget& target, bool asked, bool valid, int32_t result);
    // Returns early when termination is requested, so Terminate never waits a
    // whole period.
    void SleepUnlessTerminated(std::chrono::milliseconds duration);
    bool TerminationRequested();

    PollIdleEvent* idleEvent_;
    IMeasurementSink* sink_;

    // Guards the settings below: ConfigurePolling writes them on the GUI
    // thread, and each round takes them together, so the count a message
    // carries always belongs to the values read for it.
    std::mutex HandOverLock;
    IRegisterAccess* Master = nullptr;
    std::vector<PollTarget> Targets;
    IPollPlan* Plan = nullptr;

    std::atomic<uint16_t> PollInterval{kPollPeriodMs};
    std::atomic<bool> pollingEnabled_{true};

    // Touched by the polling thread only.
    std::vector<PollTarget> roundTargets_;  // this round's, taken under HandOverLock
    IPollPlan* roundPlan_ = nullptr;
    RequestLimits limits_;
    uint64_t round_ = 0;
    int askedInRound_ = 0;  // modules asked this round; the plan may leave all out
    // Each module's last values read, which a failed read's message carries
    // (marked not valid) as it always has.
    struct LastValues {
        uint8_t slave = 0;
        float values[kMeasurementCapacity] = {};
    };
    std::vector<LastValues> last_;
    LastValues& LastOf(uint8_t slave);
    // The master writes here; a failed read may leave it half written, which
    // must not reach a message.
    float readBuffer_[kMeasurementCapacity] = {};

    // Whether a read is under way; PausePolling waits on it.
    std::mutex cycleMutex_;
    std::condition_variable cycleEnded_;
    bool inCycle_ = false;

    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stopRequested_ = false;
    std::thread thread_;
};

}  // namespace tarvo
