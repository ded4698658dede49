/*
 * Tests how the parameter database turns a stored float into cell text and parses text back, using
 * the fixture catalogue. Enumeration values are truncated to an option index and shown as that
 * option's text, or as the number with a no-such-option note when outside the options. Real values
 * print with the decimals from the address status. Integer values truncate and saturate. Parsing
 * accepts only what the row's kind allows, and a refusal leaves the output untouched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "CellValue.h"
#include "ParamFixture.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

using test::kIntegerAddress;
using test::kRealAddress;
using test::kShortEnumAddress;
using test::kTypeAddress;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ParamCellText, ShowsEachKindAsItsCellDoes) {
    struct Case {
        int32_t address;
        uint8_t status;  // decimals in bits 0..2
        float value;
        std::string text;
    };
    // The type row's options start at entry 9, so 7.9 truncates to option 7, table entry 16. The
    // short enumeration starts at entry 60, so value 4 is entry 64, and 6 lies past the five
    // entries left in the table. Integer rows truncate toward zero and saturate 1e12 at
    // 2147483647. Address 7 is shown as an integer.
    const Case cases[] = {
        {kTypeAddress, 0, 1.0f, "Pt100"},
        {kTypeAddress, 0, 7.9f, kOptionTable[16].text},  // truncated to option 7
        {kTypeAddress, 0, 25.0f, "电位器"},
        {kTypeAddress, 0, 26.0f, "26 (无此选项)"},
        {kTypeAddress, 0, -1.0f, "-1 (无此选项)"},
        {kTypeAddress, 0, kNaN, "nan (无此选项)"},
        {4, 0, 2.0f, "9600bps"},
        // Its maximum says 10, but the table ends five entries after its start.
        {kShortEnumAddress, 0, 4.0f, kOptionTable[64].text},
        {kShortEnumAddress, 0, 6.0f, "6 (无此选项)"},
        {kRealAddress, 3, 0.25f, "0.250"},
        {kRealAddress, 2, 0.25f, "0.25"},
        {kRealAddress, 0, 0.25f, "0"},
        {kRealAddress, 1, -12345.67f, "-12345.7"},
        {kIntegerAddress, 0, 3.9f, "3"},
        {kIntegerAddress, 0, -3.9f, "-3"},
        {kIntegerAddress, 0, 1e12f, "2147483647"},
        {kIntegerAddress, 0, kNaN, "nan"},
        {7, 0, 5.5f, "5"},  // not in the catalogue
    };
    for (const Case& c : cases) {
        // Each case rebuilds the index at level 4 and then sets its own address's status, whose
        // bits 0..2 carry the decimals.
        test::UseFixtureCatalogue(4);
        ParamSetAddressStatus(c.address, c.status);
        EXPECT_EQ(ParamCellText(c.address, c.value), c.text) << c.address << " " << c.value;
    }
}

TEST(ParamOptionTexts, ListsTheOptionsInOrderAndStaysInsideTheTable) {
    test::UseFixtureCatalogue(4);
    const auto types = ParamOptionTexts(kTypeAddress);
    ASSERT_EQ(types.size(), 26u);
    EXPECT_EQ(types.front(), "-OFF");
    EXPECT_EQ(types.back(), "电位器");
    // Row 522 starts at entry 2 with maximum 1, giving two texts.
    EXPECT_THAT(ParamOptionTexts(522), ::testing::ElementsAre("OFF", "ON"));
    // The maximum allows eleven options, but only five table entries remain.
    EXPECT_EQ(ParamOptionTexts(kShortEnumAddress).size(), 5u);
    // Real rows and addresses missing from the catalogue have no option texts.
    EXPECT_TRUE(ParamOptionTexts(kRealAddress).empty());
    EXPECT_TRUE(ParamOptionTexts(7).empty());
}

TEST(ParseCellValue, AcceptsWhatTheRowKindAllows) {
    struct Case {
        int32_t address;
        const char* text;
        bool ok;
        float value;
    };
    // Integer rows take surrounding spaces, a sign and a zero fraction, and the row maximum is not
    // checked. They refuse a fraction, trailing text, empty text and 99999999999. Real rows refuse
    // a comma, nan, 1e39 and a lone sign. Enumerations match option texts, so "2" and the
    // no-such-option text are refused.
    const Case cases[] = {
        {kIntegerAddress, "12", true, 12.0f},
        {kIntegerAddress, " -7 ", true, -7.0f},
        {kIntegerAddress, "+5.0", true, 5.0f},
        {kIntegerAddress, "300", true, 300.0f},  // above the maximum: the module decides
        {kIntegerAddress, "1.5", false, 0},
        {kIntegerAddress, "abc", false, 0},
        {kIntegerAddress, "12abc", false, 0},
        {kIntegerAddress, "", false, 0},
        {kIntegerAddress, "99999999999", false, 0},
        {kRealAddress, "1.5", true, 1.5f},
        {kRealAddress, "+2.25", true, 2.25f},
        {kRealAddress, "-1e3", true, -1000.0f},
        {kRealAddress, "1,5", false, 0},
        {kRealAddress, "nan", false, 0},
        {kRealAddress, "1e39", false, 0},
        {kRealAddress, "-", false, 0},
        {kTypeAddress, "-OFF", true, 0.0f},
        {kTypeAddress, "Cu100", true, 2.0f},
        {kTypeAddress, "电位器", true, 25.0f},
        {kTypeAddress, "2", false, 0},
        {kTypeAddress, "26 (无此选项)", false, 0},
        {4, "19.2Kbps", true, 3.0f},
        {7, "1", false, 0},  // not in the catalogue
    };
    for (const Case& c : cases) {
        test::UseFixtureCatalogue(4);
        // The -99 sentinel shows whether a refused parse wrote anything.
        float value = -99.0f;
        const int32_t result = ParseCellValue(c.address, c.text, &value);
        EXPECT_EQ(result, c.ok ? kCellValueOk : kCellValueInvalid) << c.address << " " << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99.0f) << c.address << " " << c.text;
    }
}

}  // namespace
}  // namespace tarvo
