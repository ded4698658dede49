#pragma once
// Differences between two configurations (the module read now against a file,
// or two files): parameters whose values differ, and parameters present on one
// side only. Pure data: no module is involved.

#include <string>
#include <vector>

#include "module/ConfigTypes.h"

namespace tarvo {

struct ConfigDifference {
    std::string group;
    std::string name;
    int32_t address = 0;
    bool inLeft = false;
    bool inRight = false;
    std::string leftText;   // as its page shows it; empty when absent
    std::string rightText;
};

// Parameters in `left`'s order, then those only in `right`. Values count as
// equal when they are the same float on the line (option numbers for
// enumerations), whatever the decimals shown.
std::vector<ConfigDifference> CompareConfigs(const ConfigSnapshot& left,
                                             const ConfigSnapshot& right);

// The shown text of a side, or "（无此参数）" when the parameter is missing there.
std::string DifferenceSideText(const ConfigDifference& difference, bool left);

// The differences as CSV (UTF-8 with BOM, so spreadsheet programs take the
// Chinese texts; RFC 4180 quoting), headed by "页面,参数,地址,<left>,<right>";
// a single line "无差异" under the header when there are none.
std::string DifferencesCsv(const std::vector<ConfigDifference>& differences,
                           const std::string& leftTitle, const std::string& rightTitle);

constexpr char kNoDifferencesText[] = "无差异";

}  // namespace tarvo
