// The channels that show the module's markers: exactly -88888, -99999 and
// 99999 among the channels (a cold junction's value is no channel's).

#include <gtest/gtest.h>

#include "module/ChannelHealth.h"

namespace tarvo {
namespace {

TEST(ChannelHealth, MarkersOfTheChannelsOnly) {
    const struct {
        std::vector<float> values;
        int channels;
        const char* code;
    } cases[] = {
        {{101.0f, -88888.0f, 103.0f, 99999.0f, 25.0f, 25.0f}, 4, "2:off 4:over"},
        {{-99999.0f, 0.0f, 99999.0f}, 1, "1:under"},   // the rest are cold junctions
        {{-88887.99f, 99998.99f, -99999.01f}, 3, ""},  // near, but measurements
        {{}, 8, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChannelMarksCode(SpecialChannels(c.values, c.channels)), c.code) << c.code;
}

}  // namespace
}  // namespace tarvo
