#include "ChannelDecimals.h"

#include "Identity.h"
#include "ParamTransfer.h"
#include "ValueConversion.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

constexpr int32_t kDecimalsAddress = 519;  // channel 1's 小数点显示位数--ID
constexpr int kTrailingRows = 4;
// The catalogues have input blocks for eight channels; a ninth channel has no
// decimals parameter to read and shows one decimal like the other rows.
constexpr uint8_t kChannelsWithBlock = 8;

}  // namespace

int32_t ReadChannelDecimals(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                            uint8_t channelCount, uint8_t* decimals) {
    if (decimals == nullptr || channelCount > kMaxChannelCount) return -1;
    for (int i = 0; i < kTrailingRows; ++i) decimals[channelCount + i] = 1;
    int32_t result = 1;
    for (uint8_t ch = 0; ch < channelCount; ++ch) {
        if (ch >= kChannelsWithBlock) {
            decimals[ch] = 1;
            continue;
        }
        float value = 0.0f;
        const int32_t address = InputChannelAddress(kDecimalsAddress, ch);
        if (ReadParam(access, caller, slave, address, &value) < 0) {
            result = -1;
            continue;
        }
        decimals[ch] = TruncateToUint8(value);
    }
    return result;
}

}  // namespace tarvo
