#pragma once
// The compare dialog's export: the differences as CSV (UTF-8 with BOM, so
// spreadsheet programs take the Chinese texts; RFC 4180 quoting).

#include <string>
#include <vector>

#include "module/ConfigCompare.h"

namespace tarvo {

// Headed by "页面,参数,参数地址,<left>,<right>"; a single line "无差异" under
// the header when there are none.
std::string DifferencesCsv(const std::vector<ConfigDifference>& differences,
                           const std::string& leftTitle, const std::string& rightTitle);

}  // namespace tarvo
