#pragma once
// CleanupAccess: the register access of a cancelled calibration's clean-up.
// The master refuses foreground transactions once the user cancelled; the
// channel must still be switched back to its own input type, so each call
// lifts that refusal before it sends.
#include <cstdint>

#include "modbus/RegisterAccess.h"

namespace tarvo {

class TModbusMaster;

class CleanupAccess final : public IRegisterAccess {
  public:
    explicit CleanupAccess(TModbusMaster& master) : master_(master) {}

    const float* ReadInputValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override;
    const float* ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override;
    int32_t WriteParamValue(ICaller* caller, uint8_t slave, float value, uint16_t reg) override;
    bool Aborted() const override;

  private:
    TModbusMaster& master_;
};

}  // namespace tarvo
