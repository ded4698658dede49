// Finding a row by parameter address over both real catalogues.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

// 134 selects the older catalogue and 135 the newer, per the version rule in catalogue_test.
constexpr int32_t kOlder = 134;
constexpr int32_t kNewer = 135;

struct Lookup {
    int32_t address;
    uint8_t group;  // 0: not found
    uint8_t row;
};

// Row starts at 77, so a miss must still write 0 to it; every hit must also map back to the same
// address through ParamRowAddress.
void ExpectLookups(int32_t version, const std::vector<Lookup>& cases) {
    ASSERT_EQ(ParamBuildIndex(version), 0);
    for (const Lookup& c : cases) {
        SCOPED_TRACE("version " + std::to_string(version) + " address " +
                     std::to_string(c.address));
        uint8_t row = 77;
        EXPECT_EQ(ParamFindAddress(c.address, &row), c.group);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(ParamLastError(), c.group == 0 ? kParamNotFound : 0);
        if (c.group != 0) {
            EXPECT_EQ(ParamRowAddress(c.group, c.row), c.address);
        }
    }
}

// Group 9 rows are not in address order (11 is row 6, 12 is row 3), so a row is not its address
// minus the group's first. Input groups step by 14 with 11 rows, leaving 527 to 529 unowned;
// calibration groups step by 10 from 4096 and end at 4175.
const std::vector<Lookup> kSharedLookups = {
    {3, 9, 0},
    {5, 9, 2},
    {11, 9, 6},
    {12, 9, 3},
    {14, 9, 5},
    {16, 10, 0},
    {19, 10, 3},
    {21, 10, 4},
    {22, 10, 5},
    {516, 1, 0},
    {526, 1, 10},
    {530, 2, 0},
    {617, 8, 3},
    {624, 8, 10},
    {4096, 11, 0},
    {4105, 11, 9},
    {4106, 12, 0},
    {4175, 18, 9},
    // gaps and the ends of the searchable range
    {-1, 0, 0},
    {0, 0, 0},
    {1, 0, 0},
    {2, 0, 0},
    {10, 0, 0},
    {15, 0, 0},
    {20, 0, 0},
    {23, 0, 0},
    {515, 0, 0},
    {527, 0, 0},
    {528, 0, 0},
    {529, 0, 0},
    {625, 0, 0},
    {4095, 0, 0},
    {4176, 0, 0},
    {8446, 0, 0},
    {8447, 0, 0},
    {100000, 0, 0},
};

TEST(AddressLookupTest, SharedGroupsInBothCatalogues) {
    ExpectLookups(kOlder, kSharedLookups);
    ExpectLookups(kNewer, kSharedLookups);
}

// Backup is split by a hole: row 5 is 4869 and row 6 is 4871, with 4870 unowned.
TEST(AddressLookupTest, OlderCatalogueEndsWithBackupAt4876) {
    ExpectLookups(kOlder, {{4864, 19, 0},
                           {4869, 19, 5},
                           {4870, 0, 0},
                           {4871, 19, 6},
                           {4875, 19, 10},
                           {4876, 19, 11},
                           {4877, 0, 0},
                           {8145, 0, 0},
                           {8184, 0, 0}});
}

// The older backup addresses are gone here: group 19 spans 8145 to 8152 and group 20 spans 8175 to
// 8184.
TEST(AddressLookupTest, NewerCatalogueEndsWithBackupAt8184) {
    ExpectLookups(kNewer, {{4864, 0, 0},
                           {4876, 0, 0},
                           {8144, 0, 0},
                           {8145, 19, 0},
                           {8152, 19, 7},
                           {8153, 0, 0},
                           {8174, 0, 0},
                           {8175, 20, 0},
                           {8183, 20, 8},
                           {8184, 20, 9},
                           {8185, 0, 0}});
}

TEST(AddressLookupTest, NullRowOutputIsAllowed) {
    ASSERT_EQ(ParamBuildIndex(kOlder), 0);
    EXPECT_EQ(ParamFindAddress(617, nullptr), 8);
    // 620 + 5 is the first address after group 8's last row, 624.
    EXPECT_EQ(ParamFindAddress(620 + 5, nullptr), 0);
}

TEST(AddressLookupTest, BothCataloguesFoldInto23Runs) {
    for (int32_t version : {kOlder, kNewer}) {
        ASSERT_EQ(ParamBuildIndex(version), 0);
        EXPECT_EQ(ParamRunSlotCount(), 25) << version;  // 23 runs, slot 0 and the final entry
    }
}

// Each step's result must not depend on what the cache held from the one before.
TEST(AddressLookupTest, CacheFollowsConsecutiveLookups) {
    // A fresh build starts the cache at slot 0; the sequence steps within a run, into gaps,
    // backwards, and between the highest and lowest runs.
    ASSERT_EQ(ParamBuildIndex(kOlder), 0);
    EXPECT_EQ(ParamRunCacheSlot(), 0);
    const Lookup sequence[] = {
        {518, 1, 2},    {519, 1, 3},    {526, 1, 10}, {527, 0, 0}, {530, 2, 0}, {4876, 19, 11},
        {4875, 19, 10}, {4876, 19, 11}, {3, 9, 0},    {11, 9, 6},  {12, 9, 3},  {2, 0, 0},
        {4870, 0, 0},   {4864, 19, 0},  {4877, 0, 0}, {516, 1, 0},
    };
    uint8_t inputOneSlot = 0;
    for (const Lookup& c : sequence) {
        SCOPED_TRACE(c.address);
        uint8_t row = 0;
        EXPECT_EQ(ParamFindAddress(c.address, &row), c.group);
        EXPECT_EQ(row, c.row);
        // 518, 519 and 526 lie in group 1's run, so the cache slot must not move between them.
        if (c.address == 518) inputOneSlot = ParamRunCacheSlot();
        if (c.address == 519 || c.address == 526) {
            EXPECT_EQ(ParamRunCacheSlot(), inputOneSlot);
        }
        // 4876 is the older catalogue's highest address; slot 24 is the last of the 25 counted
        // above.
        if (c.address == 4876) {
            EXPECT_EQ(ParamRunCacheSlot(), 24);  // the final entry
        }
    }
    // The nonzero check shows 518 moved the cache off slot 0; the last lookup, 516, lands back in
    // group 1's run.
    EXPECT_NE(inputOneSlot, 0);
    EXPECT_EQ(ParamRunCacheSlot(), inputOneSlot);
}

// 8184 is the newer catalogue's last address; after rebuilding the older one it must miss and the
// cache must be back at 0.
TEST(AddressLookupTest, RebuildResetsCache) {
    ASSERT_EQ(ParamBuildIndex(kNewer), 0);
    ASSERT_EQ(ParamFindAddress(8184, nullptr), 20);
    ASSERT_EQ(ParamBuildIndex(kOlder), 0);
    EXPECT_EQ(ParamRunCacheSlot(), 0);
    EXPECT_EQ(ParamFindAddress(8184, nullptr), 0);
}

TEST(AddressLookupTest, AddressOperationsReportKindAndDecimals) {
    ASSERT_EQ(ParamBuildIndex(kNewer), 0);
    // 518 is group 1 row 2, an enumeration; 8182 and 8183 are rows 7 and 8 of the newer group 20.
    // A miss such as 20 gives kind 0 and sets kParamNotFound.
    EXPECT_EQ(ParamAddressKind(518), kKindEnum);
    EXPECT_EQ(ParamAddressKind(8182), kKindReal);
    EXPECT_EQ(ParamAddressKind(8183), kKindInteger);
    EXPECT_EQ(ParamLastError(), 0);
    EXPECT_EQ(ParamAddressKind(20), 0u);
    EXPECT_EQ(ParamLastError(), kParamNotFound);

    // The expected values split 0x42 into 0x40 kept in the row's flags and 2 read back as
    // decimals; 4175 is group 18 row 9.
    ParamSetAddressStatus(4175, 0x42);
    EXPECT_EQ(ParamAddressDecimals(4175), 2);
    EXPECT_EQ(ParamRowFlags(18, 9), 0x40);
    EXPECT_EQ(ParamAddressDecimals(4176), 255);
    EXPECT_EQ(ParamLastError(), kParamNotFound);
    // 4166 is group 18 row 0; its decimals staying 0 shows the failed store touched no row.
    ParamSetAddressStatus(4176, 0x07);  // not found: nothing stored anywhere
    EXPECT_EQ(ParamAddressDecimals(4166), 0);
}

}  // namespace
}  // namespace tarvo
