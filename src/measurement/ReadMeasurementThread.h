#pragma once
// The background thread that reads every channel's live value each period and
// hands the result to the GUI thread. INTERFACE AGREED WITH THE WINDOWS; the
// measurement work completes the implementation and may add private members.

#include <cstdint>
#include <vector>

#include "../modbus/MasterSinks.h"
#include "../modbus/RegisterAccess.h"
#include "PollIdleEvent.h"

namespace tarvo {

struct PollSettings {
    IRegisterAccess* Master = nullptr;
    uint16_t PollInterval = 100;  // ms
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
    // Orderly stop: asks the loop to end at its next check and joins it.
    void Terminate();

    bool IsBackground() const override { return true; }
};

}  // namespace tarvo
