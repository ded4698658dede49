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
    // Not in the left (the module) because the access level in force does
    // not admit reading it (CompareModuleWithFile).
    bool leftUnreadable = false;
    std::string leftText;  // as its page shows it; empty when absent (inLeft false)
    std::string rightText;
};

// Parameters in `left`'s order, then those only in `right`. Values count as
// equal when they are the same float on the line (option numbers for
// enumerations), whatever the decimals shown.
std::vector<ConfigDifference> CompareConfigs(const ConfigSnapshot& left,
                                             const ConfigSnapshot& right);

// The module read now against a file: as CompareConfigs, with the file's
// parameters named by its catalogue in the language in force, and those the
// module's access level does not admit marked leftUnreadable. The parameter
// index must be the module's.
std::vector<ConfigDifference> CompareModuleWithFile(const ConfigSnapshot& module,
                                                    const ConfigSnapshot& file);

}  // namespace tarvo
