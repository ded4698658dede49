/*
 * Checks how ReadChannelDecimals fills the 13-entry decimals table from a fake register access. It
 * makes one read per channel at that channel's register, sets the four entries after the channels
 * to 1, and leaves the rest alone. A read that fails leaves its own entry unchanged and gives a -1
 * result, but the other channels are still read. A channel count the table cannot hold fails
 * before any read and writes nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "ChannelDecimals.h"
#include "FakeRegisterAccess.h"

namespace tarvo {
namespace {

using test::FakeRegisterAccess;
using test::Read103;

// Sentinel that no written decimal value takes, so an entry still holding it was never written.
constexpr uint8_t kUntouched = 0xAA;

// Channel ch's 小数点显示位数 is parameter 519 + 14 ch, register 1038 + 28 ch.
uint16_t DecimalsRegister(int ch) {
    // For example, channel 2 gives 1038 + 56 = 1094.
    return static_cast<uint16_t>(1038 + 28 * ch);
}

std::array<uint8_t, kChannelDecimalsSize> Untouched() {
    std::array<uint8_t, kChannelDecimalsSize> d;
    d.fill(kUntouched);
    return d;
}

TEST(ReadChannelDecimals, ReadsEachChannelAndSetsTheFourRowsAfterThem) {
    FakeRegisterAccess fake;
    // Each value ch % 4 + 0.7 truncates to 0..3; channel 3, for example, reads 3.7 and stores 3.
    for (int ch = 0; ch < 8; ++ch) fake.params[DecimalsRegister(ch)] = ch % 4 + 0.7f;
    auto decimals = Untouched();
    EXPECT_EQ(ReadChannelDecimals(fake, nullptr, 1, 6, decimals.data()), 1);
    // Six channels fill entries 0..5, entries 6..9 become 1, and entries 10..12 keep the sentinel.
    const std::array<uint8_t, kChannelDecimalsSize> expected = {
        0, 1, 2, 3, 0, 1, 1, 1, 1, 1, kUntouched, kUntouched, kUntouched};
    EXPECT_EQ(decimals, expected);
    ASSERT_EQ(fake.log.size(), 6u);  // no key write
    for (int ch = 0; ch < 6; ++ch) EXPECT_EQ(fake.log[ch], Read103(DecimalsRegister(ch)));
}

TEST(ReadChannelDecimals, FailedChannelKeepsItsEntryAndTheOthersAreStillRead) {
    FakeRegisterAccess fake;
    for (int ch = 0; ch < 8; ++ch) fake.params[DecimalsRegister(ch)] = 2.0f;
    fake.FailRegister(103, DecimalsRegister(2));
    auto decimals = Untouched();
    EXPECT_EQ(ReadChannelDecimals(fake, nullptr, 1, 8, decimals.data()), -1);
    EXPECT_EQ(decimals[1], 2);
    EXPECT_EQ(decimals[2], kUntouched);
    EXPECT_EQ(decimals[7], 2);
    EXPECT_EQ(fake.log.size(), 8u);
}

TEST(ReadChannelDecimals, ChannelCountsTheTableCannotHold) {
    struct Case {
        uint8_t channels;
        int32_t result;
        size_t reads;
    };
    // Zero and nine channels succeed, and nine makes only eight reads. Ten or more fail before any
    // read and leave the table as it was.
    for (const Case& c : {Case{0, 1, 0}, Case{9, 1, 8}, Case{10, -1, 0}, Case{255, -1, 0}}) {
        FakeRegisterAccess fake;
        auto decimals = Untouched();
        EXPECT_EQ(ReadChannelDecimals(fake, nullptr, 1, c.channels, decimals.data()), c.result)
            << int(c.channels);
        EXPECT_EQ(fake.log.size(), c.reads) << int(c.channels);
        if (c.result < 0) {
            EXPECT_EQ(decimals, Untouched());
        }
    }
    // Nine channels fill all 13 entries; the ninth has no block to read and shows 1.
    FakeRegisterAccess fake;
    auto decimals = Untouched();
    ReadChannelDecimals(fake, nullptr, 1, 9, decimals.data());
    EXPECT_TRUE(
        std::all_of(decimals.begin() + 8, decimals.end(), [](uint8_t d) { return d == 1; }));
}

}  // namespace
}  // namespace tarvo
