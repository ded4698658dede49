#pragma once
// Whether a configuration value lies within its catalogue row's range. A file
// keeps whatever the module held, in range or not (factory-set read-only
// values, older firmware); a restore judges the range before it writes.

#include "module/ConfigTypes.h"
#include "paramdb/ParamTypes.h"

namespace tarvo {

enum class RangeKind {
    Within,
    NoSuchOption,  // an enumeration's value is not one of its `optionCount` options
    OutOfRange,    // the value lies outside `low`..`high`
};

struct RangeProblem {
    RangeKind kind = RangeKind::Within;
    double value = 0.0;  // the value as the file holds it
    int optionCount = 0;
    double low = 0.0;
    double high = 0.0;
};

// Whether `param`'s value lies outside `row` (the row of its address), and
// the range it misses. Judged on the float the module would be sent, so a
// value at an edge is within however its decimal text rounds.
RangeProblem ValueOutsideRange(const ConfigParam& param, const ParamDescriptor& row);

// The same for `value` (a cell's value: an option number or natural units,
// ParseCellValue) of the parameter at `address` in the parameter index, as
// a write is judged before it is sent; Within when the index has no such
// row.
RangeProblem ParamValueOutsideRange(int32_t address, float value);

}  // namespace tarvo
