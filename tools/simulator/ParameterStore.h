#pragma once
// The module's parameter memory: every row of the catalogue its firmware
// version selects, with the value it holds now, the access level a write
// needs and the status byte the module reports for it.

#include <cstddef>
#include <cstdint>
#include <map>

#include "paramdb/ParamTypes.h"

namespace tarvo::sim {

struct ParameterCell {
    const ParamDescriptor* row = nullptr;
    uint8_t writeLevel = 0;  // larger of the row level and the group's minimum
    uint8_t status = 0;      // decimals in bits 0-2, 0x10/0x40 read-only, 0x20 hidden
    float value = 0.0f;
};

// Status byte bits.
constexpr uint8_t kStatusReadOnly = 0x10;
constexpr uint8_t kStatusHidden = 0x20;
constexpr uint8_t kStatusFirmwareReadOnly = 0x40;

class ParameterStore {
  public:
    // Loads the catalogue for `firmwareVersion` with every row at its default.
    explicit ParameterStore(int32_t firmwareVersion);

    // The cell of a parameter address; null when no row has it.
    ParameterCell* Find(int32_t address);
    const ParameterCell* Find(int32_t address) const;
    // The first cell whose row name ends with `suffix` (e.g. "CHANS"); null if none.
    ParameterCell* FindByNameEnd(const char* suffix);
    const ParameterCell* FindByNameEnd(const char* suffix) const;

    size_t Size() const { return cells_.size(); }
    const std::map<int32_t, ParameterCell>& Cells() const { return cells_; }

  private:
    void AddGroup(const ParamGroup& group);

    std::map<int32_t, ParameterCell> cells_;
};

// The number of decimal places in which a row's default and limits are
// written (byte 1 of its decimal word); 0 for rows that are not real.
int RowScaleDecimals(const ParamDescriptor& row);
// A row's default, minimum or maximum as the value the module holds.
float ScaledRowValue(const ParamDescriptor& row, int32_t stored);

}  // namespace tarvo::sim
