#pragma once
// A comparison's cells as both fronts show them: the window's compare table
// and the command line's diff.

#include <string>

#include "module/ConfigCompare.h"

namespace tarvo {

// The shown text of a side, or "（无此参数）" when the parameter is missing there
// ("（当前权限下不可读）" on the module's side when the access level hides it).
std::string DifferenceSideText(const ConfigDifference& difference, bool left);

// What both fronts say when two configurations do not differ.
std::string NoDifferencesText();

}  // namespace tarvo
