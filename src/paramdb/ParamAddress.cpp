// Address lookups: an interval search over the runs, with a one-slot cache so
// that the rows of one page, read in order, cost a single interval test.

#include <optional>

#include "ParamDb.h"
#include "ParamIndexState.h"

namespace tarvo {
namespace {

// A match as the index stores it: group and row number, one byte each.
struct RowRef {
    uint8_t group;
    uint8_t row;
};

bool SlotCovers(const ParamIndex& index, int slot, int32_t address) {
    return index.runs[slot].start <= address && address < index.runs[slot + 1].start;
}

// Binary search over slots 0 to size minus 2, where slot i covers start(i) up to but not including
// start(i+1); the final entry serves only as an upper bound. Slot 0 starts at 0 with length 0, so
// an address below the first run lands there and Locate turns it down.
std::optional<int> SearchSlot(const ParamIndex& index, int32_t address) {
    int lo = 0;
    int hi = static_cast<int>(index.runs.size()) - 2;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (SlotCovers(index, mid, address)) return mid;
        if (address < index.runs[mid].start) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return std::nullopt;
}

// Example: slot starts 0, 3 and 11, with a final entry at 14. Address 14 matches the final entry
// at once, since no interval includes it. Address 12 reuses slot 2 if it is cached; otherwise the
// search finds it, because 11 <= 12 < 14.
std::optional<int> SelectSlot(ParamIndex& index, int32_t address) {
    const int last = static_cast<int>(index.runs.size()) - 1;
    if (address == index.runs[last].start) {
        index.runCache = static_cast<uint8_t>(last);
        return last;
    }
    // The cache is tested only below the last slot, since SlotCovers reads the slot after it.
    if (index.runCache < last && SlotCovers(index, index.runCache, address)) {
        return index.runCache;
    }
    std::optional<int> slot = SearchSlot(index, address);
    if (slot) index.runCache = static_cast<uint8_t>(*slot);
    return slot;
}

std::optional<RowRef> Locate(ParamIndex& index, int32_t address) {
    // Fewer than two slots: no index has been built.
    if (address < 1 || address > kMaxParamAddress || index.runs.size() < 2) return std::nullopt;
    const std::optional<int> slot = SelectSlot(index, address);
    if (!slot) return std::nullopt;
    const AddressRun& run = index.runs[*slot];
    const int32_t offset = address - run.start;
    if (offset >= run.length) return std::nullopt;  // in the gap after the run
    const int32_t row = run.row + offset;
    if (run.group >= index.groupCount || row >= RowCountOf(index.groups[run.group])) {
        return std::nullopt;
    }
    return RowRef{run.group, static_cast<uint8_t>(row)};
}

// Every address search leaves its outcome in the last error.
std::optional<RowRef> Search(int32_t address) {
    ParamIndex& index = ActiveIndex();
    const std::optional<RowRef> found = Locate(index, address);
    index.lastError = found ? 0 : kParamNotFound;
    return found;
}

}  // namespace

// A result of 0 means both group 0 and not found; ParamLastError, which every search here sets,
// tells them apart.
uint8_t ParamFindAddress(int32_t address, uint8_t* row) {
    const std::optional<RowRef> found = Search(address);
    if (row != nullptr) *row = found ? found->row : 0;
    return found ? found->group : 0;
}

uint32_t ParamAddressKind(int32_t address) {
    const std::optional<RowRef> found = Search(address);
    if (!found) return 0;
    return RowAt(ActiveIndex(), found->group, found->row)->attributes & 0xF00;
}

void ParamSetAddressStatus(int32_t address, uint8_t value) {
    const std::optional<RowRef> found = Search(address);
    if (found) ParamSetRowStatus(found->group, found->row, value);
}

// 255 lies outside 0 to 7, the range the decimal bits of a status byte can give.
uint8_t ParamAddressDecimals(int32_t address) {
    const std::optional<RowRef> found = Search(address);
    return found ? ParamRowDecimals(found->group, found->row) : 255;
}

uint8_t ParamRunSlotCount() {
    return static_cast<uint8_t>(ActiveIndex().runs.size());
}

uint8_t ParamRunCacheSlot() {
    return ActiveIndex().runCache;
}

int32_t ParamLastError() {
    return ActiveIndex().lastError;
}

}  // namespace tarvo
