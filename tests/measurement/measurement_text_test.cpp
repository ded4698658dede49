#include <gtest/gtest.h>

#include "measurement/MeasurementText.h"

namespace tarvo {
namespace {

struct TextCase {
    float value;
    uint8_t decimals;
    bool valid;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.value << " with " << int{c.decimals} << " decimals" << (c.valid ? "" : ", invalid");
}

class MeasurementTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(MeasurementTextTest, ShowsTheRowText) {
    const TextCase& c = GetParam();
    EXPECT_EQ(MeasurementText(c.value, c.decimals, c.valid), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, MeasurementTextTest,
    ::testing::Values(
        // Rounding, not truncation, at the channel's decimals.
        TextCase{23.6f, 0, true, "24"}, TextCase{23.64f, 1, true, "23.6"},
        TextCase{-1.25f, 2, true, "-1.25"}, TextCase{0.0f, 4, true, "0.0000"},
        // Markers match exactly; a near miss is an ordinary reading.
        TextCase{-88888.0f, 1, true, "------"}, TextCase{-99999.0f, 1, true, "-OL"},
        TextCase{99999.0f, 1, true, "+OL"}, TextCase{99998.5f, 1, true, "99998.5"},
        TextCase{-99999.5f, 1, true, "-99999.5"},
        // A failed read hides even a good-looking value and the markers.
        TextCase{23.6f, 1, false, "------"}, TextCase{99999.0f, 1, false, "------"},
        // A corrupted decimals byte still yields a bounded text.
        TextCase{1.5f, 255, true, "1.500000000"}));

}  // namespace
}  // namespace tarvo
