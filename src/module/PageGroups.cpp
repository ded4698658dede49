/*
 * Builds the list of groups that get a page. It walks the catalogue from group 1 and drops parent
 * groups, groups the access level shuts out and groups with no row at that level. On a six-channel
 * module it also drops the groups that hold the calibration addresses of channels 7 and 8.
 */
#include "PageGroups.h"

#include "ParamStatus.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

// The calibration groups of channels 7 and 8, which a six-channel module lacks.
constexpr int32_t kCaliBase = 4096;
constexpr uint8_t kSeventhChannel = 6;
constexpr uint8_t kEighthChannel = 7;

uint8_t GroupOfAddress(int32_t address) {
    uint8_t row = 0;
    return ParamFindAddress(address, &row);
}

}  // namespace

std::vector<uint8_t> PageGroups(uint8_t channelCount) {
    // On any other channel count both stay 0, and the loop starts at 1, so neither ever matches
    // and nothing is dropped.
    const uint8_t seventh =
        channelCount == 6 ? GroupOfAddress(CaliChannelAddress(kCaliBase, kSeventhChannel)) : 0;
    const uint8_t eighth =
        channelCount == 6 ? GroupOfAddress(CaliChannelAddress(kCaliBase, kEighthChannel)) : 0;
    std::vector<uint8_t> groups;
    for (int g = 1; g < ParamGroupCount(); ++g) {
        const uint8_t group = uint8_t(g);
        if (ParamGroupKind(group) == kGroupParent) continue;
        if (!ParamGroupAccessible(group) || !ParamGroupHasRowsAtLevel(group)) continue;
        if (group == seventh || group == eighth) continue;
        groups.push_back(group);
    }
    return groups;
}

}  // namespace tarvo
