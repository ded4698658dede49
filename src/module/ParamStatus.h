#pragma once
// Asking the module which rows of a group exist for it, and which rows a page
// shows. The module answers a parameter's register pair with a status word
// instead of the value when the status query key was written just before.

#include <cstdint>
#include <vector>

#include "modbus/RegisterAccess.h"

namespace tarvo {

// Status word bits 20 and 21 are both set in every valid answer.
constexpr int32_t kStatusValidBits = (1 << 20) | (1 << 21);
constexpr int32_t kStatusNotCounted = 0x10;

// Writes the status query key, then reads parameter `address`; `status` gets
// the value truncated toward zero. 1, or -1 when a transaction failed.
int32_t QueryParamStatus(IRegisterAccess& access, ICaller* caller, uint8_t slave, uint16_t address,
                         int32_t* status);

// The status byte the parameter index keeps, out of a status word.
inline uint8_t StatusByteOfWord(int32_t word) {
    return static_cast<uint8_t>((word >> 12) & 0xFF);
}

// Queries parameter `address`'s status and stores its status byte in the
// index, as a page fill does, so its text shows the decimals the module
// reports. 1; 0 when the answer is no valid status word (the module has no
// such parameter); -1 when a transaction failed.
int32_t QueryAndStoreParamStatus(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                                 int32_t address);

// Queries every row of `group` within the access level, stores each answered
// row's status byte and returns how many rows to show; 0 at once when an
// answer lacks bit 20 or 21 (the module has no such page).
uint8_t CountParamRows(IRegisterAccess& access, ICaller* caller, uint8_t slave, uint8_t group);

struct ShownRow {
    uint8_t row = 0;
    int32_t address = 0;
    bool readOnly = false;     // the value cell is not editable and has no button
    bool calibration = false;  // the button starts the calibration of this point
};

// The rows a page lays out, in row order, judged by the catalogue and the
// status bytes last stored. Sizing the grid by this list (rather than by
// CountParamRows) keeps every placed row inside the grid.
std::vector<ShownRow> ShownRows(uint8_t group);

// Whether the group holds any row the current access level may see, judged by
// the catalogue alone; a group without one gets no page.
bool ParamGroupHasRowsAtLevel(uint8_t group);

// Whether the module or the catalogue makes the row read-only.
bool ParamRowReadOnly(uint8_t group, uint8_t row);

}  // namespace tarvo
