#pragma once
// The text of one value row of the measurement grid, and the rows' labels.
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// The marker shown instead of a number: "------" for an invalid read or
// -88888 (channel off), "-OL"/"+OL" for -99999/99999 (under/over range);
// nullptr for an ordinary value.
const char* MeasurementMarker(float value, bool valid);

// The marker, else the value with `decimals` places.
std::string MeasurementText(float value, uint8_t decimals, bool valid);

// The label of value row `index`: "通道1" .. for the channels, then "冷端CH1"
// and "冷端CH8" for the two cold junctions.
std::string MeasurementRowLabel(int index, int channelCount);
// All of them for a message of `channelCount` channels.
std::vector<std::string> MeasurementRowLabels(int channelCount);

}  // namespace tarvo
