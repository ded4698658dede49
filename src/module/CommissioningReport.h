#pragma once
// The commissioning report: identity, firmware, channels, line settings, the
// date, the access level, every parameter by page and a snapshot of the live
// values with their display texts, as one self-contained HTML page (the
// window prints the same HTML to PDF).

#include <cstdint>
#include <string>
#include <vector>

#include "module/ConfigTypes.h"

namespace tarvo {

struct LiveValue {
    std::string label;  // "通道1" .. "冷端CH8"
    std::string text;   // as the measurement grid shows it
};

// Reads the live values of the channels and both cold junctions (function 4)
// and their display texts with `decimals` (13 entries, ChannelDecimals).
// kConfigOk, or kConfigReadFailed with the module's error.
int32_t ReadLiveValues(const ModuleLink& link, uint8_t channelCount, const uint8_t* decimals,
                       std::vector<LiveValue>* values, std::string* error);

// The report as UTF-8 HTML (texts escaped).
std::string CommissioningReportHtml(const ConfigSnapshot& snapshot,
                                    const std::vector<LiveValue>& live);

// "调试报告" title line texts, shared by the HTML and the window's PDF footer.
std::string AccessLevelText(uint8_t level);

}  // namespace tarvo
