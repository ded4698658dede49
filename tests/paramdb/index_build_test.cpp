// The index build over hand-made catalogues: refusals, odd group shapes and
// what a refused build leaves behind.

#include <gtest/gtest.h>

#include "FixtureCatalogue.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

using test::FixtureCatalogue;

// Group 1 is the fixture's first group, so its address 0 repeats group 0's placeholder, yet the
// build returns 0 because that address never enters the index; a real repeat, across groups or
// within one, gives kParamDuplicate.
TEST(IndexBuildTest, RefusesDuplicateAddresses) {
    FixtureCatalogue acrossGroups;
    acrossGroups.Add(kGroupPlain, {5, 6}).Add(kGroupPlain, {6});
    EXPECT_EQ(acrossGroups.Build(), kParamDuplicate);
    FixtureCatalogue withinGroup;
    withinGroup.Add(kGroupPlain, {5, 7, 5});
    EXPECT_EQ(withinGroup.Build(), kParamDuplicate);
    FixtureCatalogue placeholderAddress;  // group 0's address 0 is not indexed
    placeholderAddress.Add(kGroupPlain, {0, 5});
    EXPECT_EQ(placeholderAddress.Build(), 0);
}

// A sub-group passes only while the groups before it chain back through sub-groups to a parent; a
// plain group ends the chain, and a later parent opens a new one.
TEST(IndexBuildTest, SubGroupMustFollowParentOrSubGroup) {
    struct Case {
        const char* shape;
        std::vector<uint8_t> kinds;  // groups 1 on
        int32_t result;
    };
    const Case cases[] = {
        {"sub after plain", {kGroupPlain, kGroupSub}, kParamBadSubGroup},
        {"sub first", {kGroupSub}, kParamBadSubGroup},
        {"sub after parent", {kGroupParent, kGroupSub, kGroupSub}, 0},
        {"plain ends the parent",
         {kGroupParent, kGroupSub, kGroupPlain, kGroupSub},
         kParamBadSubGroup},
        {"parent again", {kGroupParent, kGroupSub, kGroupPlain, kGroupParent, kGroupSub}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        FixtureCatalogue catalogue;
        int32_t address = 10;
        // Addresses run 20, 30, 40 and on, one per group, so only the kinds decide the result.
        for (uint8_t kind : c.kinds) catalogue.Add(kind, {address += 10});
        EXPECT_EQ(catalogue.Build(), c.result);
    }
}

// Address 7 sits in both the parent and its sub-group, yet no duplicate is reported: the parent
// reports no rows, 7 resolves to group 2 row 0, and 8, held only by the parent, is not found.
TEST(IndexBuildTest, ParentGroupOwnsNoRows) {
    FixtureCatalogue catalogue;
    catalogue.Add(kGroupParent, {7, 8}).Add(kGroupSub, {7});
    ASSERT_EQ(catalogue.Build(), 0);  // the parent's addresses are not counted
    EXPECT_EQ(ParamGroupRowCount(1), 0);
    EXPECT_EQ(ParamGroupKind(1), kGroupParent);
    EXPECT_EQ(ParamRowAddress(1, 0), 0);
    uint8_t row = 9;
    EXPECT_EQ(ParamFindAddress(7, &row), 2);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(ParamFindAddress(8, nullptr), 0);
}

// Each scattered address is its own run, and the index adds two slots, as the empty catalogue
// shows; the limit is three per group counting group 0, so 2 × 3 = 6.
TEST(IndexBuildTest, RefusesMoreRunsThanThreePerGroup) {
    FixtureCatalogue catalogue;  // 5 scattered rows: 7 slots against 6
    catalogue.Add(kGroupPlain, {10, 20, 30, 40, 50});
    EXPECT_EQ(catalogue.Build(), kParamTooManyRuns);
    FixtureCatalogue fits;  // 4 scattered rows: 6 slots
    fits.Add(kGroupPlain, {10, 20, 30, 40});
    EXPECT_EQ(fits.Build(), 0);
    EXPECT_EQ(ParamRunSlotCount(), 6);
}

// 96 groups of 3 scattered rows need 290 slots: within 3 per group, but slot
// numbers are one byte wide.
TEST(IndexBuildTest, RefusesRunsBeyondByteWideSlots) {
    // 290 slots stays under 3 × 97 = 291, so only the one-byte slot width refuses it.
    FixtureCatalogue catalogue;
    for (int32_t g = 1; g <= 96; ++g) catalogue.Add(kGroupPlain, {g * 10, g * 10 + 2, g * 10 + 4});
    EXPECT_EQ(catalogue.Build(), kParamTooManyRuns);
    EXPECT_EQ(ParamGroupCount(), 0);
}

// 12 follows 11 but opens a new run as row 0 of group 2; group 3 lists 15 before 14, so each
// lookup must give the address's own row. A miss (16) sets the row to 0.
TEST(IndexBuildTest, RowZeroOfNextGroupStartsNewRun) {
    FixtureCatalogue catalogue;
    catalogue.Add(kGroupPlain, {10, 11}).Add(kGroupPlain, {12, 13}).Add(kGroupPlain, {15, 14});
    ASSERT_EQ(catalogue.Build(), 0);
    EXPECT_EQ(ParamRunSlotCount(), 6);  // 10-11, 12-13, 14, 15, plus two
    const std::tuple<int32_t, uint8_t, uint8_t> cases[] = {
        {10, 1, 0}, {11, 1, 1}, {12, 2, 0}, {13, 2, 1}, {14, 3, 1}, {15, 3, 0}, {16, 0, 0},
    };
    for (auto [address, group, row] : cases) {
        uint8_t found = 99;
        EXPECT_EQ(ParamFindAddress(address, &found), group) << address;
        EXPECT_EQ(found, row) << address;
    }
}

// -3, 8447 and 9000 keep rows 0, 1 and 3 of group 1, but no lookup finds them; 4 and 6 show that 5
// matches only exactly.
TEST(IndexBuildTest, AddressesOutsideSearchableRangeStayUnindexed) {
    FixtureCatalogue catalogue;
    catalogue.Add(kGroupPlain, {-3, 8447, 5, 9000}).Add(kGroupPlain, {8446});
    ASSERT_EQ(catalogue.Build(), 0);
    EXPECT_EQ(ParamRowAddress(1, 1), 8447);  // still a row of its page
    for (int32_t address : {-3, 8447, 9000, 4, 6}) {
        EXPECT_EQ(ParamFindAddress(address, nullptr), 0) << address;
    }
    uint8_t row = 0;
    EXPECT_EQ(ParamFindAddress(5, &row), 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(ParamFindAddress(8446, &row), 2);  // highest indexable address, final entry
    EXPECT_EQ(row, 0);
}

TEST(IndexBuildTest, EmptyCatalogueFindsNothing) {
    FixtureCatalogue catalogue;
    ASSERT_EQ(catalogue.Build(), 0);
    EXPECT_EQ(ParamRunSlotCount(), 2);
    for (int32_t address : {1, 3, 8446}) EXPECT_EQ(ParamFindAddress(address, nullptr), 0);
    EXPECT_EQ(ParamLastError(), kParamNotFound);
}

// Before any build and after a refused one, every operation answers neutrally.
TEST(IndexBuildTest, RefusedBuildLeavesEmptyIndex) {
    // The refusal must discard the earlier successful build and access code: 516, held by
    // catalogue 134, stops resolving, the setters change nothing and the reads give neutral
    // values.
    ASSERT_EQ(ParamBuildIndex(134), 0);
    ParamSetAccessCode(AccessCode(0, 3));
    FixtureCatalogue catalogue;
    catalogue.Add(kGroupPlain, {5}).Add(kGroupPlain, {5});
    ASSERT_EQ(catalogue.Build(), kParamDuplicate);
    EXPECT_EQ(ParamGroupCount(), 0);
    EXPECT_EQ(ParamFindAddress(516, nullptr), 0);
    EXPECT_EQ(ParamFindAddress(5, nullptr), 0);
    ParamSetRowStatus(1, 0, 0xFF);
    ParamSetAddressStatus(5, 0xFF);
    EXPECT_EQ(ParamRowDecimals(1, 0), 255);
    EXPECT_EQ(ParamRowDescriptor(0, 0), nullptr);
    EXPECT_EQ(ParamAccessLevel(), 4);  // the code the user typed is not the index's
    EXPECT_EQ(ParamBuildIndexFrom(nullptr, 3), kParamNullDest);
    EXPECT_EQ(ParamGroupCount(), 0);
}

// Group 1 keeps its row count of 1 but loses its row pointer, and the build refuses this, leaving
// an empty index.
TEST(IndexBuildTest, GroupWithRowsButNoRowStorageIsRefused) {
    FixtureCatalogue catalogue;
    catalogue.Add(kGroupPlain, {5});
    std::vector<ParamGroup> groups(catalogue.groups(), catalogue.groups() + 2);
    groups[1].firstRow = nullptr;
    EXPECT_EQ(ParamBuildIndexFrom(groups.data(), 2), kParamNullDest);
    EXPECT_EQ(ParamGroupCount(), 0);
}

}  // namespace
}  // namespace tarvo
