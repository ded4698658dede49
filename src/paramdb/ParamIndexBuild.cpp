// Building the address index over a catalogue. The build fills a fresh index
// and installs it only when complete, so a refused catalogue leaves an empty
// index behind instead of half-built tables.

#include <algorithm>
#include <new>

#include "AddressRuns.h"
#include "ParamDb.h"
#include "ParamIndexState.h"

namespace tarvo {
namespace {

// Slot and run-cache numbers are one byte wide.
constexpr std::size_t kMaxRunSlots = 255;

// A sub-group must hang below a parent, possibly after other sub-groups.
bool SubGroupsPlaced(const ParamGroup* groups, uint8_t count) {
    bool parentSeen = false;
    for (uint8_t g = 0; g < count; ++g) {
        const uint8_t kind = groups[g].flags & 0x0F;
        if (kind == kGroupSub && !parentSeen) return false;
        if (kind == kGroupParent) parentSeen = true;
        if (kind == kGroupPlain) parentSeen = false;
    }
    return true;
}

bool RowsPresent(const ParamGroup* groups, uint8_t count) {
    for (uint8_t g = 0; g < count; ++g) {
        if (RowCountOf(groups[g]) > 0 && groups[g].firstRow == nullptr) return false;
    }
    return true;
}

void AllocateStatus(ParamIndex& index) {
    std::size_t total = 1;  // group 0's placeholder row is counted as well
    for (uint8_t g = 0; g < index.groupCount; ++g) total += RowCountOf(index.groups[g]);
    index.status.assign(total, 0);
    index.firstPosition.assign(index.groupCount, 0);
    uint32_t position = 1;
    for (uint8_t g = 1; g < index.groupCount; ++g) {
        index.firstPosition[g] = position;
        position += RowCountOf(index.groups[g]);
    }
}

// Rows of groups 1 on; false when an address occurs twice. Addresses outside
// 1 to 8446 cannot be searched for, so they stay out of the index.
bool CollectAddresses(const ParamIndex& index, std::vector<AddressedRow>& indexed) {
    std::vector<int32_t> all;
    for (uint8_t g = 1; g < index.groupCount; ++g) {
        const ParamGroup& group = index.groups[g];
        for (uint8_t r = 0; r < RowCountOf(group); ++r) {
            const int32_t address = group.firstRow[r].address;
            all.push_back(address);
            if (address >= 1 && address <= kMaxParamAddress) indexed.push_back({address, g, r});
        }
    }
    std::sort(all.begin(), all.end());
    std::sort(indexed.begin(), indexed.end(),
              [](const AddressedRow& a, const AddressedRow& b) { return a.address < b.address; });
    return std::adjacent_find(all.begin(), all.end()) == all.end();
}

// The final entry lets the interval search reach the highest address, which
// no run's upper bound can include.
AddressRun FinalEntry(const AddressRun& lastRun, int32_t highest) {
    const auto row = static_cast<uint8_t>(lastRun.row + (highest - lastRun.start));
    return {highest, lastRun.group, row, 1};
}

int32_t PlaceRuns(ParamIndex& index, const std::vector<AddressedRow>& indexed) {
    const std::vector<AddressRun> runs = ScanRuns(indexed);
    const std::size_t slots = runs.size() + 2;
    if (slots > 3u * index.groupCount || slots > kMaxRunSlots) return kParamTooManyRuns;
    index.runs.reserve(slots);
    index.runs.push_back(AddressRun{});
    index.runs.insert(index.runs.end(), runs.begin(), runs.end());
    const int32_t highest = indexed.empty() ? 0 : indexed.back().address;
    index.runs.push_back(FinalEntry(index.runs.back(), highest));
    return 0;
}

int32_t BuildInto(ParamIndex& index, const ParamGroup* groups, uint8_t count) {
    if (groups == nullptr || !RowsPresent(groups, count)) return kParamNullDest;
    if (!SubGroupsPlaced(groups, count)) return kParamBadSubGroup;
    index.groups = groups;
    index.groupCount = count;
    AllocateStatus(index);
    std::vector<AddressedRow> indexed;
    if (!CollectAddresses(index, indexed)) return kParamDuplicate;
    return PlaceRuns(index, indexed);
}

}  // namespace

int32_t ParamBuildIndexFrom(const ParamGroup* groups, uint8_t groupCount) {
    ParamIndex& active = ActiveIndex();
    ParamIndex fresh;
    fresh.accessCode = active.accessCode;
    fresh.lastError = active.lastError;
    int32_t result = kParamNoMemory;
    try {
        result = BuildInto(fresh, groups, groupCount);
    } catch (const std::bad_alloc&) {
        // Vectors report exhaustion by exception; the database reports it by code.
    }
    if (result != 0) {
        // A refused catalogue must not stay half-indexed: leave an empty index.
        const int32_t lastError = active.lastError;
        const int32_t accessCode = active.accessCode;
        active = ParamIndex{};
        active.lastError = lastError;
        active.accessCode = accessCode;
        return result;
    }
    active = std::move(fresh);
    return 0;
}

int32_t ParamBuildIndex(int32_t firmwareVersion) {
    uint8_t count = 0;
    const ParamGroup* groups = CatalogueForVersion(firmwareVersion, &count);
    return ParamBuildIndexFrom(groups, count);
}

}  // namespace tarvo
