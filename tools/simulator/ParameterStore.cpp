/*
 * Builds the parameter memory from the catalogue of a firmware version. Each row of each
 * non-parent group, from group 1 on, becomes a cell keyed by its address, holding its scaled
 * default, the level a write needs and its status byte. A later row whose address is already
 * present replaces the earlier cell. Lookups go either by address or by the end of a row name, the
 * latter in ascending address order.
 */
#include "ParameterStore.h"

#include <cmath>
#include <cstring>

#include "paramdb/ParamDb.h"

namespace tarvo::sim {
namespace {

uint8_t GroupMinimumLevel(uint8_t levelMask) {
    // Lowest set bit of the mask: 0x0C gives 2; an empty mask gives 0.
    for (uint8_t n = 0; n < 8; ++n)
        if (levelMask & (1u << n)) return n;
    return 0;
}

bool NameEndsWith(const char* name, const char* suffix) {
    const size_t n = std::strlen(name);
    const size_t s = std::strlen(suffix);
    return n >= s && std::strcmp(name + n - s, suffix) == 0;
}

uint8_t StatusOf(const ParamDescriptor& row) {
    uint8_t status = 0;
    // Only real rows carry decimals, in the low three bits; a decimal word of 0x0200, for example,
    // puts 2 there.
    if ((row.attributes & 0xF00) == kKindReal) status |= RowScaleDecimals(row) & 0x07;
    if (row.attributes & kAttrHidden) status |= kStatusHidden;
    if (row.attributes & kAttrReadOnly) status |= kStatusReadOnly;
    // The firmware version is the module's own fact; it reports it as
    // read-only although the catalogue carries no read-only flag for it.
    if (NameEndsWith(row.name, "--VER")) status |= kStatusFirmwareReadOnly;
    return status;
}

}  // namespace

int RowScaleDecimals(const ParamDescriptor& row) {
    if ((row.attributes & 0xF00) != kKindReal) return 0;
    return static_cast<int>((row.decimalWord >> 8) & 0xFF);
}

float ScaledRowValue(const ParamDescriptor& row, int32_t stored) {
    // A stored 1234 with two decimals becomes 12.34; rows that are not real keep the stored
    // number.
    return static_cast<float>(stored / std::pow(10.0, RowScaleDecimals(row)));
}

ParameterStore::ParameterStore(int32_t firmwareVersion) {
    uint8_t groupCount = 0;
    const ParamGroup* groups = CatalogueForVersion(firmwareVersion, &groupCount);
    // Group 0 is the placeholder; its row (address 0) is the key register.
    for (uint8_t g = 1; groups && g < groupCount; ++g) AddGroup(groups[g]);
}

void ParameterStore::AddGroup(const ParamGroup& group) {
    // A parent group has no rows of its own, whatever its count says.
    if ((group.flags & 0x0F) == kGroupParent) return;
    const uint8_t minimum = GroupMinimumLevel(group.levelMask);
    for (uint8_t r = 0; r < group.rowCount; ++r) {
        const ParamDescriptor& row = group.firstRow[r];
        ParameterCell cell;
        cell.row = &row;
        const uint8_t rowLevel = (row.attributes >> 12) & 0x0F;
        // The write level is never below the group's: row level 1 in a group whose minimum is 3
        // gives 3.
        cell.writeLevel = rowLevel > minimum ? rowLevel : minimum;
        cell.status = StatusOf(row);
        cell.value = ScaledRowValue(row, row.defaultValue);
        cells_[row.address] = cell;
    }
}

ParameterCell* ParameterStore::Find(int32_t address) {
    auto it = cells_.find(address);
    return it == cells_.end() ? nullptr : &it->second;
}

const ParameterCell* ParameterStore::Find(int32_t address) const {
    auto it = cells_.find(address);
    return it == cells_.end() ? nullptr : &it->second;
}

ParameterCell* ParameterStore::FindByNameEnd(const char* suffix) {
    for (auto& [address, cell] : cells_)
        if (NameEndsWith(cell.row->name, suffix)) return &cell;
    return nullptr;
}

const ParameterCell* ParameterStore::FindByNameEnd(const char* suffix) const {
    return const_cast<ParameterStore*>(this)->FindByNameEnd(suffix);
}

}  // namespace tarvo::sim
