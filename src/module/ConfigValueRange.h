#pragma once
// Whether a configuration value lies within its catalogue row's range. A file
// keeps whatever the module held, in range or not (factory-set read-only
// values, older firmware); a restore judges the range before it writes.

#include <string>

#include "module/ConfigTypes.h"
#include "paramdb/ParamTypes.h"

namespace tarvo {

// Why `param`'s value lies outside `row` (the row of its address), as the
// user reads it: "值1.25超出范围（0到0.25）", or for an enumeration
// "选项编号26不存在（应为0到25）". Empty when it lies within. Judged on the
// float the module would be sent, so a value at an edge is within however
// its decimal text rounds.
std::string ValueOutsideRange(const ConfigParam& param, const ParamDescriptor& row);

}  // namespace tarvo
