/*
 * Talks to the module about parameter statuses and judges which rows a page shows. A status is
 * obtained by writing the status query key and then reading the parameter's pair. When the answer
 * word has bits 20 and 21 set, its status byte is stored per address in the parameter index.
 * CountParamRows queries the module row by row, while ShownRows and ParamGroupHasRowsAtLevel judge
 * from the catalogue and the stored status bytes alone, so ShownRows reflects the module only
 * after the group's statuses were stored.
 */
#include "ParamStatus.h"

#include "CaliParam.h"
#include "ParamTransfer.h"
#include "ValueConversion.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

// Address 1 is a reserved pair that no page shows.
constexpr int32_t kUnshownAddress = 1;
constexpr uint8_t kStatusHidden = 0x20;
// Status bits 0x10 and 0x40 both mean read-only.
constexpr uint8_t kStatusReadOnly = 0x50;

// Judges a row just queried: it tests the fresh status byte and the raw word. It does not check
// the access level, because its caller has already skipped rows above that level.
bool RowCounted(uint8_t group, uint8_t row, int32_t address, int32_t word, uint8_t status) {
    if ((status & kStatusHidden) != 0 || (word & kStatusNotCounted) != 0) return false;
    if ((ParamRowAttributes(group, row) & kAttrHidden) != 0) return false;
    return ParamRowEnabled(group, row) && address != kUnshownAddress;
}

bool RowShown(uint8_t group, uint8_t row) {
    if (ParamRowLevel(group, row) > ParamAccessLevel()) return false;
    if ((ParamRowAttributes(group, row) & kAttrHidden) != 0) return false;
    if ((ParamRowFlags(group, row) & kStatusHidden) != 0) return false;
    return ParamRowAddress(group, row) != kUnshownAddress;
}

}  // namespace

int32_t QueryParamStatus(IRegisterAccess& access, ICaller* caller, uint8_t slave, uint16_t address,
                         int32_t* status) {
    if (WriteKey(access, caller, slave, StatusQueryKey()) < 0) return -1;
    float value = 0.0f;
    if (ReadParam(access, caller, slave, address, &value) < 0) return -1;
    if (status != nullptr) *status = TruncateToInt32(value);
    return 1;
}

int32_t QueryAndStoreParamStatus(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                                 int32_t address) {
    int32_t word = 0;
    if (QueryParamStatus(access, caller, slave, static_cast<uint16_t>(address), &word) < 0)
        return -1;
    // Both valid bits must be set: a word of 0x100000 has only bit 20, so the function returns 0
    // and stores nothing.
    if ((word & kStatusValidBits) != kStatusValidBits) return 0;
    // The stored byte is bits 12 to 19 of the word: 0x325000 gives 0x25.
    ParamSetAddressStatus(address, StatusByteOfWord(word));
    return 1;
}

uint8_t CountParamRows(IRegisterAccess& access, ICaller* caller, uint8_t slave, uint8_t group) {
    uint8_t count = 0;
    const uint8_t rows = ParamGroupRowCount(group);
    for (uint8_t row = 0; row < rows; ++row) {
        if (ParamRowLevel(group, row) > ParamAccessLevel()) continue;
        const int32_t address = ParamRowAddress(group, row);
        int32_t word = 0;
        // A failed transaction only skips this row: the row is neither stored nor counted, and the
        // loop goes on.
        if (QueryParamStatus(access, caller, slave, static_cast<uint16_t>(address), &word) < 0) {
            continue;
        }
        // An invalid answer discards the count so far and the group counts as absent, though
        // status bytes already stored for earlier rows stay in the index.
        if ((word & kStatusValidBits) != kStatusValidBits) return 0;
        const uint8_t status = StatusByteOfWord(word);
        ParamSetAddressStatus(address, status);
        if (RowCounted(group, row, address, word, status)) ++count;
    }
    return count;
}

// Makes the same tests as RowShown except the module's status flags, so a group whose rows the
// module hides still passes here.
bool ParamGroupHasRowsAtLevel(uint8_t group) {
    const uint8_t rows = ParamGroupRowCount(group);
    for (uint8_t row = 0; row < rows; ++row) {
        if (ParamRowLevel(group, row) <= ParamAccessLevel() &&
            (ParamRowAttributes(group, row) & kAttrHidden) == 0 &&
            ParamRowAddress(group, row) != kUnshownAddress)
            return true;
    }
    return false;
}

// Either source suffices: the catalogue's read-only attribute or either read-only bit of the
// stored status byte.
bool ParamRowReadOnly(uint8_t group, uint8_t row) {
    return (ParamRowAttributes(group, row) & kAttrReadOnly) != 0 ||
           (ParamRowFlags(group, row) & kStatusReadOnly) != 0;
}

std::vector<ShownRow> ShownRows(uint8_t group) {
    std::vector<ShownRow> shown;
    const uint8_t rows = ParamGroupRowCount(group);
    for (uint8_t row = 0; row < rows; ++row) {
        if (!RowShown(group, row)) continue;
        ShownRow entry;
        entry.row = row;
        entry.address = ParamRowAddress(group, row);
        entry.readOnly = ParamRowReadOnly(group, row);
        // Only writable rows are marked as calibration points, because their button starts the
        // calibration; a read-only row has no button.
        entry.calibration = !entry.readOnly && IsCaliParam(static_cast<uint16_t>(entry.address),
                                                           nullptr, nullptr, 0, nullptr) == 1;
        shown.push_back(entry);
    }
    return shown;
}

}  // namespace tarvo
