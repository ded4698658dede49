#pragma once
// The foreground operations the technician's session runs, one after the
// other, each paused against the polling thread the way the main window does
// it. Each outcome is counted, and a success whose values are not what the
// simulated module holds is counted as wrong: a failure must never pass for
// a success.

#include <cstdint>
#include <map>
#include <string>

#include "measurement/PollIdleEvent.h"
#include "measurement/ReadMeasurementThread.h"
#include "modbus/RegisterAccess.h"

namespace tarvo::soak {

struct OperationTally {
    long ok = 0;
    long failed = 0;
    long wrong = 0;  // reported success with values the module does not hold
};

class ForegroundWork {
  public:
    ForegroundWork(IRegisterAccess& access, TReadMeasurementThread* poller, PollIdleEvent* idle,
                   uint8_t slave, int32_t firmware, uint8_t channels);

    // One round of every operation.
    void RunRound();

    const std::map<std::string, OperationTally>& Tallies() const { return tallies_; }
    long Wrong() const;

  private:
    // The main window's SetPolling: a pause waits at most 1 s for the cycle.
    void SetPolling(bool resume);
    void Count(const char* operation, bool ok, bool wrong = false);

    void Identify();
    void ReadDecimals();
    void FillPage();
    void WriteBack();
    void CopyChannel();
    void Calibrate();

    IRegisterAccess& access_;
    TReadMeasurementThread* poller_;
    PollIdleEvent* idle_;
    ICaller window_;
    uint8_t slave_;
    int32_t firmware_;
    uint8_t channels_;
    int32_t code_;
    uint8_t nextGroup_ = 0;
    uint8_t nextChannel_ = 0;
    int32_t editableAddress_ = -1;  // an editable row of a page filled so far
    std::map<std::string, OperationTally> tallies_;
};

}  // namespace tarvo::soak
