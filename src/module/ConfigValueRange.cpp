/*
 * Checks a configuration value against its catalogue row, judged on the float the module would be
 * sent. Enumeration rows are checked against their option count and other rows against the row's
 * minimum and maximum. ParamValueOutsideRange looks up the row for an address in the parameter
 * index, wraps the value as a ConfigParam and passes both to ValueOutsideRange, so both paths
 * share one check.
 */
#include "ConfigValueRange.h"

#include <cmath>

#include "CatalogueLookup.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

bool IsEnumeration(const ParamDescriptor& row) {
    // Only the bits under this mask decide the kind; other attribute bits do not matter.
    const uint32_t kind = row.attributes & 0xF00;
    return kind == kKindEnum || kind == kKindEnum2;
}

}  // namespace

RangeProblem ValueOutsideRange(const ConfigParam& param, const ParamDescriptor& row) {
    const float value = ConfigParamWireValue(param);
    RangeProblem problem;
    // The problem reports param.value as held, not the converted value the check compares.
    problem.value = param.value;
    if (IsEnumeration(row)) {
        const int count = CatalogueOptionCount(row);
        // An option must be a whole number from 0 to count-1: with 3 options, 2.0 passes while 2.5
        // and 3.0 fail. A count of 0 rejects every value, and so does NaN.
        if (value >= 0.0f && value < static_cast<float>(count) && std::trunc(value) == value)
            return {};
        problem.kind = RangeKind::NoSuchOption;
        problem.optionCount = count;
        return problem;
    }
    const double low = CatalogueRowMinimum(row);
    const double high = CatalogueRowMaximum(row);
    // Both bounds are narrowed to float first, so a value that rounds to the same float as an edge
    // counts as within. A NaN fails both comparisons and is reported OutOfRange.
    if (value >= static_cast<float>(low) && value <= static_cast<float>(high)) return {};
    problem.kind = RangeKind::OutOfRange;
    problem.low = low;
    problem.high = high;
    return problem;
}

RangeProblem ParamValueOutsideRange(int32_t address, float value) {
    uint8_t row = 0;
    const uint8_t group = ParamFindAddress(address, &row);
    const ParamDescriptor* descriptor = group != 0 ? ParamRowDescriptor(group, row) : nullptr;
    // With no group (0) or no descriptor there is no range to judge, and the default RangeProblem
    // is Within.
    if (descriptor == nullptr) return {};
    ConfigParam param;
    param.address = address;
    param.value = value;
    return ValueOutsideRange(param, *descriptor);
}

}  // namespace tarvo
