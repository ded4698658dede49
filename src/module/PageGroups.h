#pragma once
// Which groups get a parameter page at the current access level: every plain
// group from 1 on that the level admits and that has a row at that level, except the calibration
// groups of channels 7 and 8 on a six-channel module. The window builds its pages from this list
// and a configuration save reads the same pages.

#include <cstdint>
#include <vector>

namespace tarvo {

std::vector<uint8_t> PageGroups(uint8_t channelCount);

}  // namespace tarvo
