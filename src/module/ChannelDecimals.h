#pragma once
// The display decimals of the measurement rows, read from each channel's
// 小数点显示位数 parameter. The caller pauses polling around the call.

#include <cstdint>

#include "modbus/RegisterAccess.h"

namespace tarvo {

constexpr int kChannelDecimalsSize = 13;

// Entries channelCount .. channelCount + 3 (cold junctions and spare rows) get
// 1; entry ch gets channel ch's decimals. No key is written first. Returns 1,
// or -1 when any read failed (that entry is kept, the others are still read).
// A channelCount above 9 does not fit the 13 entries: -1, nothing written.
int32_t ReadChannelDecimals(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                            uint8_t channelCount, uint8_t* decimals);

}  // namespace tarvo
