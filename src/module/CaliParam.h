#pragma once
// Which parameter addresses are calibration points, and what the calibration
// dialog shows for them.

#include <cstdint>

namespace tarvo {

// Input value address of channel 0's raw converter reading.
constexpr uint16_t kAdValueBase = 4096;

// 1 when `address` lies in a channel's calibration block, else 0. Then
// `adAddress` gets 4096 + channel, `label` the dialog caption "AD码值" (at most
// capacity - 1 bytes, cut only between characters, always terminated; nothing
// when capacity is 0) and `decimals` 0. Every output may be null.
int32_t IsCaliParam(uint16_t address, uint16_t* adAddress, char* label, uint8_t capacity,
                    uint8_t* decimals);

}  // namespace tarvo
