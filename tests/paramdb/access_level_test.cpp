// Access codes, the level they grant, and which pages and rows a level admits.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

// Level 0 has no code of its own, so 0 is used, which grants nothing; level n takes entry n−1 of
// table 0, e.g. level 3 is AccessCode(0, 2).
int32_t CodeForLevel(uint8_t level) {
    return level == 0 ? 0 : AccessCode(0, level - 1);
}

// The buffer is zero-filled and one byte longer than the size passed, leaving room for a
// terminator.
std::string GroupName(uint8_t group) {
    char name[65] = {};
    ParamGroupName(group, name, 64);
    return name;
}

// Levels follow the code's index, 1 to 4, in both tables; any other value, even a real code plus
// one, gives level 0 yet is still stored and read back as the current code.
TEST(AccessLevelTest, CodesOfEitherTableGrantTheirLevel) {
    ASSERT_EQ(ParamBuildIndex(134), 0);
    for (int table = 0; table < 2; ++table) {
        for (int i = 0; i < 4; ++i) {
            ParamSetAccessCode(AccessCode(table, i));
            EXPECT_EQ(ParamAccessLevel(), i + 1) << "table " << table << " code " << i;
        }
    }
    for (int32_t other : {0, -1, 1234, AccessCode(0, 0) + 1, 99999}) {
        ParamSetAccessCode(other);
        EXPECT_EQ(ParamAccessLevel(), 0) << other;
        EXPECT_EQ(ParamAccessCode(), other);
    }
    ParamSetAccessCode(StatusQueryKey());
    EXPECT_EQ(ParamAccessLevel(), 4);
}

// The code is set before the rebuild, so the level it grants must survive building a new index.
TEST(AccessLevelTest, AccessCodeSurvivesRebuild) {
    ParamSetAccessCode(AccessCode(1, 1));
    ASSERT_EQ(ParamBuildIndex(135), 0);
    EXPECT_EQ(ParamAccessLevel(), 2);
}

using Names = std::set<std::string>;

// Group 0 is the placeholder and is skipped; the set holds the names of the other groups the
// current level admits.
Names AdmittedPages() {
    Names admitted;
    for (uint8_t g = 1; g < ParamGroupCount(); ++g) {
        if (ParamGroupAccessible(g)) admitted.insert(GroupName(g));
    }
    return admitted;
}

Names With(Names base, const Names& more) {
    base.insert(more.begin(), more.end());
    return base;
}

// Admission is not a ladder: in the older catalogue level 3 admits no more than level 1, and 备份
// appears only at levels 2 and 4; the newer catalogue adds 通讯特性 at levels 3 and 4.
TEST(AccessLevelTest, PagesAdmittedPerLevelAndCatalogue) {
    const Names inputs = {"输入1", "输入2", "输入3", "输入4", "输入5", "输入6", "输入7", "输入8"};
    const Names calibration = {"标定1", "标定2", "标定3", "标定4",
                               "标定5", "标定6", "标定7", "标定8"};
    const Names level0 = With(inputs, {"公共参数"});
    const Names level1 = With(level0, {"通讯"});
    const Names all = With(With(level1, calibration), {"备份"});
    struct Case {
        int32_t version;
        uint8_t level;
        Names pages;
    };
    const Case cases[] = {
        {134, 0, level0},
        {134, 1, level1},
        {134, 2, With(level1, {"备份"})},
        {134, 3, level1},
        {134, 4, all},
        {135, 0, level0},
        {135, 1, level1},
        {135, 2, With(level1, {"备份"})},
        {135, 3, With(level1, {"通讯特性"})},
        {135, 4, With(all, {"通讯特性"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version) + " level " + std::to_string(c.level));
        ASSERT_EQ(ParamBuildIndex(c.version), 0);
        ParamSetAccessCode(CodeForLevel(c.level));
        ASSERT_EQ(ParamAccessLevel(), c.level);
        EXPECT_EQ(AdmittedPages(), c.pages);
        // ParamGroupCount() is one past the last group, so both checks must refuse it.
        EXPECT_FALSE(ParamGroupAccessible(ParamGroupCount()));
        EXPECT_FALSE(ParamGroupAtLevel(ParamGroupCount()));
    }
}

// 255 marks a group no level reaches: the placeholder and 21, one past the newer catalogue's last
// group. The other expected levels match the lowest bit set in each group's levelMask in
// catalogue_test, e.g. 0x14 gives 2.
TEST(AccessLevelTest, GroupMinimumLevels) {
    ASSERT_EQ(ParamBuildIndex(135), 0);
    const std::pair<uint8_t, uint8_t> cases[] = {
        {0, 255}, {1, 0}, {8, 0}, {9, 0}, {10, 1}, {11, 4}, {18, 4}, {19, 3}, {20, 2}, {21, 255},
    };
    for (auto [group, level] : cases) EXPECT_EQ(ParamGroupMinLevel(group), level) << int(group);
}

struct RowLevel {
    uint8_t group, row, level;
};

// Each row's name goes into the trace, so every case must name an existing row; a row is expected
// enabled exactly at access levels from its own level up, so 255 is never enabled.
void ExpectRowLevels(int32_t version, std::initializer_list<RowLevel> cases) {
    ASSERT_EQ(ParamBuildIndex(version), 0);
    for (const RowLevel& c : cases) {
        SCOPED_TRACE(ParamRowDescriptor(c.group, c.row)->name);
        EXPECT_EQ(ParamRowLevel(c.group, c.row), c.level);
        for (uint8_t level = 0; level <= 4; ++level) {
            ParamSetAccessCode(CodeForLevel(level));
            EXPECT_EQ(ParamRowEnabled(c.group, c.row), c.level <= level) << int(level);
        }
    }
}

// For example, group 10 row 4 is 4 although group 10's minimum is 1, and group 1 row 0 is 1
// although its group's minimum is 0.
TEST(AccessLevelTest, RowLevelIsTheHigherOfRowAndGroup) {
    const std::initializer_list<RowLevel> shared = {
        {0, 0, 255}, {1, 0, 1},  {8, 10, 1}, {9, 6, 1},  {10, 0, 1},
        {10, 4, 4},  {10, 5, 1}, {11, 0, 4}, {18, 9, 4},
    };
    ExpectRowLevels(134, shared);
    ExpectRowLevels(135, shared);
    // 备份: 2 from the group, 4 for FACT, RST, P-1K, CJC and OLD
    ExpectRowLevels(134, {{19, 0, 2},
                          {19, 1, 2},
                          {19, 2, 4},
                          {19, 3, 2},
                          {19, 4, 4},
                          {19, 5, 4},
                          {19, 6, 2},
                          {19, 9, 2},
                          {19, 10, 4},
                          {19, 11, 2}});
    // In the newer catalogue group 19 is 通讯特性 with minimum 3, and 备份 moves to group 20 with
    // minimum 2.
    ExpectRowLevels(135, {{19, 0, 3},
                          {19, 7, 3},
                          {20, 0, 4},
                          {20, 1, 4},
                          {20, 2, 2},
                          {20, 5, 4},
                          {20, 6, 2},
                          {20, 7, 4},
                          {20, 8, 2},
                          {20, 9, 4}});
}

}  // namespace
}  // namespace tarvo
