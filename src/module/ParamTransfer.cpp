/*
 * Thin wrappers that move one 32-bit parameter through the register access. The key is converted
 * by KeyValue and written to register 0, and a parameter address is mapped to its registers by
 * ParamRegister.
 */
#include "ParamTransfer.h"

#include "ValueConversion.h"

namespace tarvo {

int32_t WriteKey(IRegisterAccess& access, ICaller* caller, uint8_t slave, int32_t code) {
    return access.WriteParamValue(caller, slave, KeyValue(code), kKeyRegister);
}

int32_t ReadParam(IRegisterAccess& access, ICaller* caller, uint8_t slave, int32_t address,
                  float* value) {
    float buffer = 0.0f;
    const float* got =
        access.ReadParamValues(caller, slave, nullptr, 1, ParamRegister(address), &buffer);
    // A null return is the only failure signal here; the master's result code is not asked for,
    // since the result pointer is null.
    if (got == nullptr) return -1;
    // The returned values may live in the master's buffer: copy before the next call.
    if (value != nullptr) *value = got[0];
    return 1;
}

int32_t WriteParam(IRegisterAccess& access, ICaller* caller, uint8_t slave, int32_t address,
                   float value) {
    return access.WriteParamValue(caller, slave, value, ParamRegister(address));
}

}  // namespace tarvo
