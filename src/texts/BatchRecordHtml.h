#pragma once
// The batch record as a page for people, written beside its CSV: what was
// done, when, and one row per module in the language in force.

#include <string>

#include "module/BatchRecord.h"

namespace tarvo {

// The record as UTF-8 HTML (texts escaped).
std::string BatchRecordHtml(const BatchRecord& record);

}  // namespace tarvo
