#pragma once
// The one global state of the parameter database, shared by the index
// operations; nothing outside this library sees it.

#include <cstdint>
#include <vector>

#include "ParamTypes.h"

namespace tarvo {

// A stretch of consecutive addresses held by consecutive rows of one group.
struct AddressRun {
    int32_t start = 0;
    uint8_t group = 0;
    uint8_t row = 0;  // the row whose address is start
    uint8_t length = 0;
};

struct ParamIndex {
    const ParamGroup* groups = nullptr;
    uint8_t groupCount = 0;
    std::vector<uint8_t> status;          // one byte per row, as the module reported it
    std::vector<uint32_t> firstPosition;  // per group: status position of its row 0
    std::vector<AddressRun> runs;         // slot 0 empty, the runs, then the final entry
    uint8_t runCache = 0;                 // slot of the last successful search
    int32_t lastError = 0;
    int32_t accessCode = 0;
};

ParamIndex& ActiveIndex();

// Rows of a group as the index counts them: parents own none.
uint8_t RowCountOf(const ParamGroup& group);
bool IsBadIndex(const ParamIndex& index, uint8_t group, uint8_t row);
// Null for a bad index.
const ParamDescriptor* RowAt(const ParamIndex& index, uint8_t group, uint8_t row);
uint8_t* StatusAt(ParamIndex& index, uint8_t group, uint8_t row);

}  // namespace tarvo
