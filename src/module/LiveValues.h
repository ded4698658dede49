#pragma once
// The live values the commissioning report shows: the channels' and both
// cold junctions' values with their display texts, read once.

#include <cstdint>
#include <string>
#include <vector>

#include "module/ConfigTypes.h"
#include "module/ReadFailure.h"

namespace tarvo {

struct LiveValue {
    std::string label;  // the measurement row's label
    std::string text;   // as the measurement grid shows it
};

// Reads the live values of the channels and both cold junctions (function 4)
// and their display texts with `decimals` (13 entries, ChannelDecimals).
// kConfigOk; kConfigCancelled when the read was cancelled; kConfigReadFailed
// with the failed transaction in `failure` (may be null).
int32_t ReadLiveValues(const ModuleLink& link, uint8_t channelCount, const uint8_t* decimals,
                       std::vector<LiveValue>* values, ReadFailure* failure);

// The same read, the values as sent (channels, then both cold junctions).
int32_t ReadLiveFloats(const ModuleLink& link, uint8_t channelCount, std::vector<float>* values,
                       ReadFailure* failure);

}  // namespace tarvo
