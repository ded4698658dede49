/*
 * Forwards each register read and write to the master, first lifting its refusal of foreground
 * transactions. A cancelled calibration can therefore still switch the channel back to its own
 * input type. The abort state is passed through from the master.
 */
#include "CleanupAccess.h"

#include "modbus/ModbusMaster.h"

namespace tarvo {

const float* CleanupAccess::ReadInputValues(ICaller* caller, uint8_t slave, int32_t* result,
                                            uint8_t n, uint16_t start, float* dest) {
    // The refusal is lifted again on each call rather than once, so every transaction is sent
    // whatever happened before it.
    master_.CancelForeground(false);
    return master_.ReadInputValues(caller, slave, result, n, start, dest);
}

const float* CleanupAccess::ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result,
                                            uint8_t n, uint16_t start, float* dest) {
    master_.CancelForeground(false);
    return master_.ReadParamValues(caller, slave, result, n, start, dest);
}

int32_t CleanupAccess::WriteParamValue(ICaller* caller, uint8_t slave, float value, uint16_t reg) {
    master_.CancelForeground(false);
    return master_.WriteParamValue(caller, slave, value, reg);
}

bool CleanupAccess::Aborted() const {
    return master_.Aborted();
}

}  // namespace tarvo
