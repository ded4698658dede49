// Row operations by group and row: neutral results, the last-error rules,
// text copies and the status byte kept per row.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

class RowStatusTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(ParamBuildIndex(134), 0); }
};

// The code gives the rows mostly different bytes, truncated to eight bits; for group 1 row 2 it is
// 13 + 14 + 1 = 28, read back as flags 0x18 (top five bits) and decimals 4 (low three bits).
TEST_F(RowStatusTest, EveryRowKeepsItsOwnStatusByte) {
    const uint8_t count = ParamGroupCount();
    auto code = [](uint8_t g, uint8_t r) { return static_cast<uint8_t>(g * 13 + r * 7 + 1); };
    for (uint8_t g = 0; g < count; ++g) {
        for (uint8_t r = 0; r < ParamGroupRowCount(g); ++r) ParamSetRowStatus(g, r, code(g, r));
    }
    for (uint8_t g = 0; g < count; ++g) {
        for (uint8_t r = 0; r < ParamGroupRowCount(g); ++r) {
            SCOPED_TRACE(std::to_string(g) + "/" + std::to_string(r));
            EXPECT_EQ(ParamRowFlags(g, r), code(g, r) & 0xF8);
            EXPECT_EQ(ParamRowDecimals(g, r), code(g, r) & 0x07);
        }
    }
    // Row 19/11 held 325 mod 256 = 69 (flags 0x40, decimals 5), so reading 0 after the rebuild
    // shows the reset.
    ASSERT_EQ(ParamBuildIndex(134), 0);
    EXPECT_EQ(ParamRowDecimals(19, 11), 0);  // a build starts every status at 0
    EXPECT_EQ(ParamRowFlags(19, 11), 0);
}

// Group 9 has rows 0 to 6: a status for row 7 is dropped without touching group 10's row 0 and
// without an error, while group 20, past the last group, sets kParamNotFound.
TEST_F(RowStatusTest, StatusOfRowBeyondGroupIsIgnoredWithoutError) {
    ParamSetRowStatus(9, 6, 0x03);
    ASSERT_EQ(ParamFindAddress(11, nullptr), 9);  // last error now 0
    ParamSetRowStatus(9, 7, 0xFF);
    EXPECT_EQ(ParamLastError(), 0);
    EXPECT_EQ(ParamRowDecimals(9, 6), 3);
    EXPECT_EQ(ParamRowDecimals(10, 0), 0);  // the next group's first row is untouched
    ParamSetRowStatus(20, 0, 0xFF);
    EXPECT_EQ(ParamLastError(), kParamNotFound);
}

// Each operation's result is widened to int64_t so that one neutral value serves all of them;
// setsLastError tells whether a bad index records kParamNotFound.
struct BadIndexCase {
    const char* operation;
    std::function<int64_t(uint8_t, uint8_t)> call;
    int64_t neutral;
    bool setsLastError;
};

TEST_F(RowStatusTest, BadIndexGivesNeutralResults) {
    char text[8];
    const BadIndexCase cases[] = {
        {"address", [](uint8_t g, uint8_t r) { return ParamRowAddress(g, r); }, 0, false},
        {"attributes", [](uint8_t g, uint8_t r) { return ParamRowAttributes(g, r); }, 0, true},
        {"maximum", [](uint8_t g, uint8_t r) { return ParamRowMaximum(g, r); }, 0, true},
        {"descriptor",
         [](uint8_t g, uint8_t r) { return ParamRowDescriptor(g, r) == nullptr ? 0 : 1; }, 0, true},
        {"option text", [&](uint8_t g, uint8_t r) { return ParamRowOptionText(g, r, 0, text, 8); },
         kParamNotFound, true},
        {"level", [](uint8_t g, uint8_t r) { return ParamRowLevel(g, r); }, 255, false},
        {"flags", [](uint8_t g, uint8_t r) { return ParamRowFlags(g, r); }, 0, true},
        {"decimals", [](uint8_t g, uint8_t r) { return ParamRowDecimals(g, r); }, 255, true},
    };
    // Groups 20 and 255 lie past the last group; 9/7 and 0/1 are one past the rows of group 9
    // (seven rows) and group 0 (one row), and 1/11 is past group 1's rows.
    const std::pair<uint8_t, uint8_t> badIndexes[] = {{20, 0}, {255, 0}, {9, 7}, {0, 1}, {1, 11}};
    for (const BadIndexCase& c : cases) {
        for (auto [g, r] : badIndexes) {
            SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(g) + "/" +
                         std::to_string(r));
            // Finding address 3 clears the last error, so each case checks only its own effect.
            ParamFindAddress(3, nullptr);  // last error 0
            EXPECT_EQ(c.call(g, r), c.neutral);
            EXPECT_EQ(ParamLastError(), c.setsLastError ? kParamNotFound : 0);
        }
    }
}

TEST_F(RowStatusTest, RowOperationsReadTheCatalogue) {
    // Maximum 2 matches the option cases below, where option 2 of this row resolves and option 3
    // does not; group 20 is past the end, so it has no rows and kind 0.
    EXPECT_EQ(ParamRowAttributes(19, 4), 0x304u);  // 参数复位--RST, level bits dropped
    EXPECT_EQ(ParamRowMaximum(19, 4), 2);
    EXPECT_STREQ(ParamRowDescriptor(19, 4)->name, "参数复位--RST");
    EXPECT_STREQ(ParamRowDescriptor(0, 0)->name, "INVA");
    EXPECT_EQ(ParamGroupRowCount(0), 1);
    EXPECT_EQ(ParamGroupRowCount(20), 0);
    EXPECT_EQ(ParamGroupKind(9), kGroupPlain);
    EXPECT_EQ(ParamGroupKind(20), 0);
}

// Takes exactly size bytes, NULs included, so the padding is compared too.
std::string Copied(const char* buffer, std::size_t size) {
    return std::string(buffer, size);
}

// Group 9's name is four three-byte characters; capacity 5 cuts the second one, and the '#' left
// at buffer[capacity] proves nothing is written past the capacity.
TEST_F(RowStatusTest, GroupNameCopiesCapacityBytesAndPadsWithNul) {
    struct Case {
        uint8_t capacity;
        std::string expected;  // the capacity bytes written
    };
    const std::string name = "公共参数";  // 12 bytes
    const Case cases[] = {
        {0, ""},
        {5, name.substr(0, 5)},
        {12, name},  // fills the capacity: no terminator
        {16, name + std::string(4, '\0')},
        {255, name + std::string(243, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.capacity));
        char buffer[260];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(ParamGroupName(9, buffer, c.capacity), 1);
        EXPECT_EQ(Copied(buffer, c.capacity), c.expected);
        EXPECT_EQ(buffer[c.capacity], '#');
    }
}

TEST_F(RowStatusTest, NameAndOptionCopiesRefuseNullAndBadIndex) {
    char buffer[64];
    ParamFindAddress(3, nullptr);
    // These copies report failure only through the return value: neither kParamNullDest nor
    // kParamNotFound changes the last error.
    EXPECT_EQ(ParamGroupName(9, nullptr, 64), kParamNullDest);
    EXPECT_EQ(ParamGroupName(20, buffer, 64), kParamNotFound);
    EXPECT_EQ(ParamLastError(), 0);  // a bad group name leaves the last error alone
    EXPECT_EQ(ParamRowOptionText(1, 2, 0, nullptr, 64), kParamNullDest);
    EXPECT_EQ(ParamLastError(), 0);
}

// The option number is added to the row's first entry in the option table, so 1/2 option 26
// resolves to the entry 26 places on, past the row's maximum; only running past the table's last
// entry or a row without options fails, and the buffer then stays empty.
TEST_F(RowStatusTest, OptionTextIsCountedFromTheRowsFirstEntry) {
    struct Case {
        uint8_t group, row, option;
        int32_t result;
        const char* text;
    };
    const Case cases[] = {
        {1, 2, 0, 1, "-OFF"},
        {3, 2, 17, 1, "0-20mA"},
        {10, 1, 7, 1, "230.4Kbps"},
        {1, 2, 26, 1, "2400bps"},  // past the row's maximum, still inside the table
        {19, 4, 2, 1, "参数初始化,保留变送标定"},
        {19, 4, 3, kParamNotFound, ""},  // would run past the table's last entry
        {19, 4, 255, kParamNotFound, ""},
        {1, 0, 0, kParamNotFound, ""},  // a real-valued row has no options
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.row) + " option " +
                     std::to_string(c.option));
        ParamFindAddress(3, nullptr);
        char buffer[64];
        std::memset(buffer, 0, sizeof buffer);
        EXPECT_EQ(ParamRowOptionText(c.group, c.row, c.option, buffer, 64), c.result);
        EXPECT_STREQ(buffer, c.text);
        // Success leaves the last error 0; each failure here sets kParamNotFound.
        EXPECT_EQ(ParamLastError(), c.result == 1 ? 0 : kParamNotFound);
    }
}

}  // namespace
}  // namespace tarvo
