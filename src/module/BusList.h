#pragma once
// The modules a sweep found on a line, as a list both fronts keep and export.

#include <string>
#include <vector>

#include "module/BusModule.h"

namespace tarvo {

// One row per module: address, identity, firmware, catalogue (older, newer),
// channel count; a header first. Comma-separated, fields with a comma or a
// quote quoted.
std::string BusListCsv(const std::vector<BusModule>& modules);

// Whether the modules answer from both catalogues (firmware below 135 and
// from 135 on): their pages and parameters differ, so one file fits only
// some of them.
bool StraddlesCatalogues(const std::vector<BusModule>& modules);

}  // namespace tarvo
