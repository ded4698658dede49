#pragma once
// Single-value transfers at a parameter address, and the key register that
// must be written before the module accepts a read or write of parameters.

#include <cstdint>

#include "modbus/RegisterAccess.h"

namespace tarvo {

constexpr uint16_t kKeyRegister = 0;

// Writes `code` to the key register: 1, or the negative result of the write.
int32_t WriteKey(IRegisterAccess& access, ICaller* caller, uint8_t slave, int32_t code);

// Reads the value of parameter `address` into `value`: 1, or -1 when the
// transaction failed (`value` is then left alone).
int32_t ReadParam(IRegisterAccess& access, ICaller* caller, uint8_t slave, int32_t address,
                  float* value);

// Writes `value` (its 32 bits unchanged) to parameter `address`: 1 or negative.
int32_t WriteParam(IRegisterAccess& access, ICaller* caller, uint8_t slave, int32_t address,
                   float value);

}  // namespace tarvo
