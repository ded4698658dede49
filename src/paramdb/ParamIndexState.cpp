#include "ParamIndexState.h"

#include "ParamDb.h"

namespace tarvo {

ParamIndex& ActiveIndex() {
    static ParamIndex index;
    return index;
}

uint8_t RowCountOf(const ParamGroup& group) {
    return (group.flags & 0x0F) == kGroupParent ? 0 : group.rowCount;
}

bool IsBadIndex(const ParamIndex& index, uint8_t group, uint8_t row) {
    return group >= index.groupCount || row >= RowCountOf(index.groups[group]);
}

const ParamDescriptor* RowAt(const ParamIndex& index, uint8_t group, uint8_t row) {
    if (IsBadIndex(index, group, row)) return nullptr;
    return &index.groups[group].firstRow[row];
}

uint8_t* StatusAt(ParamIndex& index, uint8_t group, uint8_t row) {
    if (IsBadIndex(index, group, row) || group >= index.firstPosition.size()) return nullptr;
    const std::size_t position = index.firstPosition[group] + row;
    return position < index.status.size() ? &index.status[position] : nullptr;
}

}  // namespace tarvo
