/*
 * Tests IsCaliParam. Addresses 4096 to 4175 return 1 and fill the AD address, the label and zero
 * decimals. Any other address returns 0 and leaves every output as it was. Null outputs are
 * accepted, and the label is cut to its capacity only at a UTF-8 character boundary.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CaliParam.h"

namespace tarvo {
namespace {

TEST(IsCaliParam, RecognisesEveryCalibrationBlockOnly) {
    struct Case {
        uint16_t address;
        int32_t result;
        uint16_t adAddress;
    };
    for (const Case& c : {Case{4096, 1, 4096}, Case{4120, 1, 4098}, Case{4175, 1, 4103},
                          Case{4095, 0, 0}, Case{4176, 0, 0}, Case{516, 0, 0}}) {
        uint16_t ad = 0;
        // The values 9 and "x" are sentinels: they stay only if the call writes nothing.
        uint8_t decimals = 9;
        char label[16] = "x";
        EXPECT_EQ(IsCaliParam(c.address, &ad, label, sizeof label, &decimals), c.result)
            << c.address;
        EXPECT_EQ(ad, c.adAddress) << c.address;
        EXPECT_EQ(std::string(label), c.result ? "AD码值" : "x") << c.address;
        EXPECT_EQ(decimals, c.result ? 0 : 9) << c.address;
    }
    // Null outputs are accepted.
    EXPECT_EQ(IsCaliParam(4100, nullptr, nullptr, 64, nullptr), 1);
}

TEST(IsCaliParam, LabelFitsTheCapacityWithoutSplittingACharacter) {
    struct Case {
        uint8_t capacity;
        const char* label;
    };
    // "AD码值" is 8 bytes in UTF-8: two letters and two 3-byte characters.
    for (const Case& c : {Case{1, ""}, Case{3, "AD"}, Case{5, "AD"}, Case{6, "AD码"},
                          Case{8, "AD码"}, Case{9, "AD码值"}}) {
        char label[12];
        std::memset(label, '#', sizeof label);
        IsCaliParam(4096, nullptr, label, c.capacity, nullptr);
        EXPECT_STREQ(label, c.label) << int(c.capacity);
        EXPECT_EQ(label[c.capacity], '#') << int(c.capacity);  // nothing beyond the capacity
    }
    char untouched[4] = "abc";
    // Capacity 0 must not even write a terminator.
    IsCaliParam(4096, nullptr, untouched, 0, nullptr);
    EXPECT_STREQ(untouched, "abc");
}

}  // namespace
}  // namespace tarvo
