// The two group tables over the shared row pools. Groups 0 to 18 are the same
// in both; firmware from version 135 on adds the communication features and
// moves the backup rows to new addresses.

#include <array>

#include "ChannelRows.h"
#include "ModuleRows.h"
#include "ParamDb.h"

namespace tarvo {
namespace {

using namespace catalogue;

// Flags: kind in the low nibble (all plain); the high nibble is carried module data.
constexpr uint8_t kChannelFlags = 0x10;
constexpr uint8_t kModuleFlags = 0x20;
constexpr int kSharedGroups = 19;

template <std::size_t N>
constexpr uint8_t CountOf(const std::array<ParamDescriptor, N>&) {
    static_assert(N <= 255, "a group holds at most 255 rows");
    return static_cast<uint8_t>(N);
}

template <std::size_t N>
constexpr std::array<ParamGroup, N> WithSharedGroups(
    const std::array<ParamGroup, N - kSharedGroups>& tail) {
    std::array<ParamGroup, N> groups{};
    groups[0] = {0x00, 0x00, CountOf(kPlaceholderRows), 0, kPlaceholderRows.data(), "INVALID"};
    for (int ch = 0; ch < kChannels; ++ch) {
        groups[1 + ch] = ChannelGroup("输入", ch, kChannelFlags, 0x03, CountOf(kInputChannelOne),
                                      &kInputRows[ch * kInputChannelOne.size()]);
        groups[11 + ch] = ChannelGroup("标定", ch, kChannelFlags, 0x10, CountOf(kCaliChannelOne),
                                       &kCaliRows[ch * kCaliChannelOne.size()]);
    }
    groups[9] = {kModuleFlags, 0x1F, CountOf(kCommonRows), 0, kCommonRows.data(), "公共参数"};
    groups[10] = {kModuleFlags, 0x02, CountOf(kCommRows), 0, kCommRows.data(), "通讯"};
    for (std::size_t i = 0; i < tail.size(); ++i) groups[kSharedGroups + i] = tail[i];
    return groups;
}

constexpr auto kOlderGroups = WithSharedGroups<20>({{
    {kModuleFlags, 0x14, CountOf(kOlderBackupRows), 0, kOlderBackupRows.data(), "备份"},
}});

constexpr auto kNewerGroups = WithSharedGroups<21>({{
    {0x00, 0x08, CountOf(kFeatureRows), 0, kFeatureRows.data(), "通讯特性"},
    {kModuleFlags, 0x14, CountOf(kNewerBackupRows), 0, kNewerBackupRows.data(), "备份"},
}});

template <std::size_t N>
const ParamGroup* Handout(const std::array<ParamGroup, N>& groups, uint8_t* groupCount) {
    if (groupCount != nullptr) *groupCount = static_cast<uint8_t>(N);
    return groups.data();
}

}  // namespace

const ParamGroup* OlderCatalogue(uint8_t* groupCount) {
    return Handout(kOlderGroups, groupCount);
}

const ParamGroup* NewerCatalogue(uint8_t* groupCount) {
    return Handout(kNewerGroups, groupCount);
}

const ParamGroup* CatalogueForVersion(int32_t version, uint8_t* groupCount) {
    return version >= kNewCatalogueVersion ? NewerCatalogue(groupCount)
                                           : OlderCatalogue(groupCount);
}

}  // namespace tarvo
