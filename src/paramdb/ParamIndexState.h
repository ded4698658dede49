#pragma once
// What the index operations share: the index in view and the helpers that
// read a row of it; nothing outside this library uses them.

#include <cstdint>

#include "ParamIndex.h"
#include "ParamTypes.h"

namespace tarvo {

// The index in view (ParamIndex.h).
ParamIndex& ActiveIndex();

// Rows of a group as the index counts them: parents own none.
uint8_t RowCountOf(const ParamGroup& group);
bool IsBadIndex(const ParamIndex& index, uint8_t group, uint8_t row);
// Null for a bad index.
const ParamDescriptor* RowAt(const ParamIndex& index, uint8_t group, uint8_t row);
uint8_t* StatusAt(ParamIndex& index, uint8_t group, uint8_t row);

}  // namespace tarvo
