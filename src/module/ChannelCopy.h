#pragma once
// Copying one channel's input parameters to other channels, module to module:
// each value is read from the source channel and written unchanged to the
// target. The caller pauses polling around it.

#include <cstdint>
#include <functional>

#include "modbus/RegisterAccess.h"

namespace tarvo {

struct CopyRequest {
    int32_t accessCode = 0;
    uint8_t source = 0;        // 0-based channel
    uint8_t targetMask = 0;    // bit t ticks channel t (0-based)
    uint8_t channelCount = 0;  // targets at or above it are never written
};

constexpr int32_t kCopyOk = 1;
constexpr int32_t kCopyFailed = -1;  // a transaction failed: see channel and row
// The source has no input block, or the catalogue has no input group: nothing sent.
constexpr int32_t kCopyBadRequest = -2;

// The key write of a target, as opposed to one of its rows.
constexpr uint8_t kCopyKeyRow = 0xFF;

struct CopyOutcome {
    int32_t result = kCopyOk;
    uint8_t channel = 0;  // where a failure stopped the copy (0-based)
    uint8_t row = 0;      // the row, or kCopyKeyRow
};

// For each ticked target other than the source, in ascending order: calls
// `progress`(target), writes the key, then copies every row of the input
// group. The first failed transaction ends the copy; targets finished before
// it keep their new values.
CopyOutcome CopyChannelParameters(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                                  const CopyRequest& request,
                                  const std::function<void(uint8_t channel)>& progress);

}  // namespace tarvo
