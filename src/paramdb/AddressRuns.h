#pragma once
// Folding the indexed rows, in ascending address order, into runs.

#include <vector>

#include "ParamIndexState.h"

namespace tarvo {

struct AddressedRow {
    int32_t address;
    uint8_t group;
    uint8_t row;
};

// rows: distinct addresses in ascending order. Returns the runs only, without
// the empty slot 0 and the final entry.
std::vector<AddressRun> ScanRuns(const std::vector<AddressedRow>& rows);

}  // namespace tarvo
