// Moving addresses between the channels' input and calibration blocks.

#include <gtest/gtest.h>

#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

struct Mapping {
    int32_t address;
    uint8_t channel;
    int32_t expected;
};

TEST(ChannelMappingTest, InputChannelAddress) {
    const Mapping cases[] = {
        {516, 0, 516}, {516, 1, 530}, {519, 7, 617}, {526, 7, 624}, {518, 3, 560},
        {515, 0, 0},   {527, 0, 0},   {530, 0, 0},   {0, 3, 0},     {-516, 1, 0},
        {519, 8, 0},   {519, 255, 0},  // no channel 9 block: nothing, not a neighbour
    };
    for (const Mapping& c : cases) {
        EXPECT_EQ(InputChannelAddress(c.address, c.channel), c.expected)
            << c.address << " ch " << int(c.channel);
    }
}

TEST(ChannelMappingTest, CaliChannelAddress) {
    const Mapping cases[] = {
        {4096, 0, 4096}, {4096, 7, 4166}, {4105, 7, 4175}, {4100, 2, 4120}, {4095, 0, 0},
        {4106, 1, 0},    {516, 0, 0},     {4096, 8, 0},    {4105, 200, 0},
    };
    for (const Mapping& c : cases) {
        EXPECT_EQ(CaliChannelAddress(c.address, c.channel), c.expected)
            << c.address << " ch " << int(c.channel);
    }
}

TEST(ChannelMappingTest, CaliChannelOfAddress) {
    const std::pair<int32_t, int32_t> cases[] = {
        {4096, 0}, {4105, 0},  {4106, 1},  {4155, 5}, {4166, 7},
        {4175, 7}, {4095, -1}, {4176, -1}, {0, -1},   {518, -1},
    };
    for (auto [address, channel] : cases)
        EXPECT_EQ(CaliChannelOfAddress(address), channel) << address;
}

// Every row of every calibration page maps back to its own channel and to
// channel 1's row, as calibration relies on.
TEST(ChannelMappingTest, CalibrationRowsRoundTrip) {
    ASSERT_EQ(ParamBuildIndex(135), 0);
    for (uint8_t ch = 0; ch < 8; ++ch) {
        for (uint8_t r = 0; r < ParamGroupRowCount(11 + ch); ++r) {
            const int32_t address = ParamRowAddress(11 + ch, r);
            EXPECT_EQ(CaliChannelOfAddress(address), ch);
            EXPECT_EQ(CaliChannelAddress(ParamRowAddress(11, r), ch), address);
            EXPECT_EQ(InputChannelAddress(ParamRowAddress(1, r), ch), ParamRowAddress(1 + ch, r));
        }
    }
}

}  // namespace
}  // namespace tarvo
