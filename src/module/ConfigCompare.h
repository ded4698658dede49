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
    std::string leftText;  // as its page shows it; empty when absent (inLeft false)
    std::string rightText;
};

// Parameters in `left`'s order, then those only in `right`. Values count as
// equal when they are the same float on the line (option numbers for
// enumerations), whatever the decimals shown.
std::vector<ConfigDifference> CompareConfigs(const ConfigSnapshot& left,
                                             const ConfigSnapshot& right);

}  // namespace tarvo
