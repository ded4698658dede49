// Moving a parameter address from channel 1's block to another channel's.

#include <array>

#include "ParamDb.h"

namespace tarvo {
namespace {

constexpr std::array<int32_t, 8> kInputBase = {516, 530, 544, 558, 572, 586, 600, 614};
constexpr std::array<int32_t, 8> kCaliBase = {4096, 4106, 4116, 4126, 4136, 4146, 4156, 4166};
constexpr int32_t kInputBlockEnd = 526;  // last address of channel 1's input block
constexpr int32_t kCaliBlockEnd = 4105;  // last address of channel 1's calibration block

// A channel outside 0 to 7 maps to 0 (no parameter) rather than into a
// neighbouring block.
int32_t Moved(const std::array<int32_t, 8>& bases, int32_t end, int32_t address, uint8_t channel) {
    if (channel >= bases.size() || address < bases[0] || address > end) return 0;
    return address + bases[channel] - bases[0];
}

}  // namespace

int32_t InputChannelAddress(int32_t address, uint8_t channel) {
    return Moved(kInputBase, kInputBlockEnd, address, channel);
}

int32_t CaliChannelAddress(int32_t address, uint8_t channel) {
    return Moved(kCaliBase, kCaliBlockEnd, address, channel);
}

int32_t CaliChannelOfAddress(int32_t address) {
    for (int32_t ch = 0; ch < static_cast<int32_t>(kCaliBase.size()); ++ch) {
        if (address >= kCaliBase[ch] && address <= kCaliBase[ch] + 9) return ch;
    }
    return -1;
}

}  // namespace tarvo
