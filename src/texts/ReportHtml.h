#pragma once
// The commissioning report: identity, firmware, channels, line settings, the
// date, the access level, every parameter by page and a snapshot of the live
// values with their display texts, as one self-contained HTML page. Both
// fronts write this same page (the command line as HTML, the window as HTML
// and printed to PDF).

#include <cstdint>
#include <string>
#include <vector>

#include "module/ConfigTypes.h"
#include "module/LiveValues.h"

namespace tarvo {

// The report as UTF-8 HTML (texts escaped).
std::string CommissioningReportHtml(const ConfigSnapshot& snapshot,
                                    const std::vector<LiveValue>& live);

// The access level as the report names it ("4级").
std::string AccessLevelText(uint8_t level);

}  // namespace tarvo
