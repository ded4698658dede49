#pragma once
// The three register operations through which everything else talks to the
// module. TModbusMaster implements them; tests of higher layers may fake them.

#include <cstdint>

#include "MasterSinks.h"

namespace tarvo {

class IRegisterAccess {
  public:
    virtual ~IRegisterAccess() = default;

    // Function 4: reads n 32-bit values (2n registers from `start`, which must
    // be even) into `dest` (room for n floats), in host byte order. The values
    // are copied while the master's lock is held. Returns `dest`, or nullptr
    // when the transaction failed; `result` (optional) gets the result code.
    virtual const float* ReadInputValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                         uint16_t start, float* dest) = 0;
    // Function 103, otherwise as ReadInputValues.
    virtual const float* ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                         uint16_t start, float* dest) = 0;
    // Function 102: writes one value to registers `reg` and `reg` + 1.
    // Returns 1 on success, -1 when the lock was not obtained, otherwise the
    // negated result code (-16 time-out, -2 exception code 2, -200 port closed,
    // -4 abort, -256 cancel, -257 cancel after the request went out).
    virtual int32_t WriteParamValue(ICaller* caller, uint8_t slave, float value, uint16_t reg) = 0;
    // True once the abort flag is set (the main window is closing).
    virtual bool Aborted() const = 0;
};

}  // namespace tarvo
