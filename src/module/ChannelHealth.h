#pragma once
// The channels that show one of the module's special values, the markers it
// sends in place of a measurement: -88888 (the channel switched off), -99999
// and 99999 (under and over its range). Read once at the end of a module's
// work for the batch record, and judged from the poller's values in the bus
// table.

#include <cstdint>
#include <string>
#include <vector>

#include "module/ConfigTypes.h"
#include "module/ReadFailure.h"

namespace tarvo {

enum class ChannelSpecial { Off, UnderRange, OverRange };

struct ChannelMark {
    int channel = 0;  // from 1
    ChannelSpecial kind = ChannelSpecial::Off;
};

// Which special value `value` is; false for a measurement.
bool SpecialValueOf(float value, ChannelSpecial* kind);

// The channels among the first `channelCount` of `values` that show a
// special value, in channel order.
std::vector<ChannelMark> SpecialChannels(const std::vector<float>& values, int channelCount);

// Reads the live values once (function 4) and keeps the channels that show
// a special value. kConfigOk; kConfigCancelled; kConfigReadFailed with the
// failed transaction in `failure` (may be null).
int32_t ReadChannelHealth(const ModuleLink& link, uint8_t channelCount,
                          std::vector<ChannelMark>* marks, ReadFailure* failure);

// The machine form the batch record's CSV keeps: "2:off 5:over 7:under";
// empty when no channel shows one.
std::string ChannelMarksCode(const std::vector<ChannelMark>& marks);

}  // namespace tarvo
