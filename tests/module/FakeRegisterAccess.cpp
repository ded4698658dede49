/*
 * Implements the register access that answers without a line. Each read or write first appends its
 * transaction to the log. It then checks whether the test failed that transaction number or that
 * function and register pair. Only if neither applies does it answer from, or store into, the
 * register maps.
 */
#include "FakeRegisterAccess.h"

namespace tarvo::test {

Transaction Read4(uint16_t reg, uint8_t count) {
    return {4, reg, count, 0.0f};
}
Transaction Read103(uint16_t reg, uint8_t count) {
    return {103, reg, count, 0.0f};
}
Transaction Write102(uint16_t reg, float value) {
    return {102, reg, 1, value};
}

bool FakeRegisterAccess::Fails(int function, uint16_t reg) {
    // Each caller pushes to the log before calling Fails, so log.size() - 1 is the 0-based index
    // of the current transaction. Index 0 is the first transaction ever sent.
    return failIndices_.count(log.size() - 1) != 0 || failRegisters_.count({function, reg}) != 0;
}

const float* FakeRegisterAccess::Read(int function, const std::map<uint16_t, float>& map, uint8_t n,
                                      uint16_t start, float* dest, int32_t* result) {
    log.push_back({function, start, n, 0.0f});
    const bool fails = Fails(function, start);
    // A null `result` is skipped. On failure the caller gets readFailure and `dest` is left
    // untouched.
    if (result) *result = fails ? readFailure : 0;
    if (fails) return nullptr;
    for (uint8_t i = 0; i < n; ++i) {
        // Each value spans two registers, so value i sits at start + 2 * i; for example start 1032
        // with n 3 reads keys 1032, 1034 and 1036. A key missing from the map reads as 0.
        const auto found = map.find(static_cast<uint16_t>(start + 2 * i));
        dest[i] = found != map.end() ? found->second : 0.0f;
    }
    return dest;
}

const float* FakeRegisterAccess::ReadInputValues(ICaller*, uint8_t, int32_t* result, uint8_t n,
                                                 uint16_t start, float* dest) {
    return Read(4, inputs, n, start, dest, result);
}

const float* FakeRegisterAccess::ReadParamValues(ICaller*, uint8_t, int32_t* result, uint8_t n,
                                                 uint16_t start, float* dest) {
    return Read(103, params, n, start, dest, result);
}

int32_t FakeRegisterAccess::WriteParamValue(ICaller*, uint8_t, float value, uint16_t reg) {
    log.push_back(Write102(reg, value));
    if (Fails(102, reg)) return -16;  // as after a time-out
    // A failed write leaves the map as it was; a successful one stores the value under the
    // register written.
    params[reg] = value;
    return 1;
}

}  // namespace tarvo::test
