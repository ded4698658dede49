#pragma once
// The text of one value row of the measurement grid.
#include <cstdint>
#include <string>

namespace tarvo {

// "------" for an invalid read or -88888 (channel off), "-OL"/"+OL" for
// -99999/99999 (under/over range), else the value with `decimals` places.
std::string MeasurementText(float value, uint8_t decimals, bool valid);

// The label of value row `index`: "通道1" .. for the channels, then "冷端CH1"
// and "冷端CH8" for the two cold junctions.
std::string MeasurementRowLabel(int index, int channelCount);

}  // namespace tarvo
