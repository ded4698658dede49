/*
 * Tests copying one channel's eleven parameter rows to the channels chosen by a bit mask. For each
 * target in ascending order the copy sends a key write, then reads each source row and writes the
 * value read to the same row of the target. The progress callback receives each target as the copy
 * reaches it. The first failing transaction stops everything, and the outcome names the channel
 * and the row, or kCopyKeyRow for the key. Distinct per-row values and the exact log show where
 * every written value came from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ChannelCopy.h"
#include "FakeRegisterAccess.h"
#include "ParamFixture.h"
#include "ValueConversion.h"

namespace tarvo {
namespace {

using test::FakeRegisterAccess;
using test::Read103;
using test::Transaction;
using test::Write102;

constexpr int32_t kCode = 2002;

uint16_t RowRegister(int channel, int row) {
    // Channel blocks lie 14 parameters apart from 516, so row k of channel c is parameter 516 +
    // 14c + k; channel 1's row 4 is 534.
    return ParamRegister(516 + 14 * channel + row);
}

// Distinct values in every channel's block, so a copy shows where each came from.
void FillChannels(FakeRegisterAccess& fake) {
    for (int ch = 0; ch < 8; ++ch) {
        // Value = channel × 100 + row + 0.5; channel 2's row 5 holds 205.5.
        for (int k = 0; k < 11; ++k) fake.params[RowRegister(ch, k)] = ch * 100.0f + k + 0.5f;
    }
}

std::vector<Transaction> ExpectedCopy(int source, std::initializer_list<int> targets) {
    // Each target adds 1 + 2 × 11 = 23 transactions.
    std::vector<Transaction> expected;
    for (int t : targets) {
        expected.push_back(Write102(0, KeyValue(kCode)));
        for (int k = 0; k < 11; ++k) {
            expected.push_back(Read103(RowRegister(source, k)));
            expected.push_back(Write102(RowRegister(t, k), source * 100.0f + k + 0.5f));
        }
    }
    return expected;
}

class CopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Access level 2 for every test; FillChannels then gives each block its distinct values.
        test::UseFixtureCatalogue(2);
        FillChannels(fake);
    }
    CopyOutcome Copy(uint8_t source, uint8_t mask, uint8_t channels = 8) {
        return CopyChannelParameters(fake, nullptr, 1, {kCode, source, mask, channels},
                                     [this](uint8_t ch) { progress.push_back(ch); });
    }

    FakeRegisterAccess fake;
    std::vector<uint8_t> progress;
};

TEST_F(CopyTest, CopiesSourceTwoToChannelsOneAndThreeInFortySixTransactions) {
    // Mask bit n selects 0-based channel n, so 0b101 targets channels 0 and 2, one and three
    // counted from one.
    const CopyOutcome outcome = Copy(1, 0b101);
    EXPECT_EQ(outcome.result, kCopyOk);
    EXPECT_EQ(fake.log.size(), 46u);
    EXPECT_EQ(fake.log, ExpectedCopy(1, {0, 2}));
    EXPECT_THAT(progress, ::testing::ElementsAre(0, 2));
}

TEST_F(CopyTest, MovesTheBitsReadWithoutConversion) {
    // Negative zero and the smallest denormal must arrive with their bits unchanged.
    fake.params[RowRegister(1, 4)] = -0.0f;
    fake.params[RowRegister(1, 5)] = std::numeric_limits<float>::denorm_min();
    Copy(1, 0b1);
    EXPECT_TRUE(std::signbit(fake.params[RowRegister(0, 4)]));
    EXPECT_EQ(fake.params[RowRegister(0, 5)], std::numeric_limits<float>::denorm_min());
}

TEST_F(CopyTest, FirstFailureStopsTheWholeCopy) {
    // Targets 1, 3 and 4 from source 2; the second target's row 5 read is
    // transaction 23 (first target) + 1 (its key) + 2 * 5.
    fake.FailTransaction(34);
    // Mask 0b1101 targets 0, 2 and 3. Nothing is sent after transaction 34, so the log stops at 35
    // entries.
    const CopyOutcome outcome = Copy(1, 0b1101);
    EXPECT_EQ(outcome.result, kCopyFailed);
    EXPECT_EQ(outcome.channel, 2);
    EXPECT_EQ(outcome.row, 5);
    EXPECT_EQ(fake.log.size(), 35u);
    // 110.5 is source 1's row 10; channel 2's rows 0..4 now hold source values, while its own
    // 205.5 at row 5 and channel 3's 300.5 remain.
    EXPECT_EQ(fake.params[RowRegister(0, 10)], 110.5f);  // first target complete
    EXPECT_EQ(fake.params[RowRegister(2, 4)], 104.5f);   // rows before the failure written
    EXPECT_EQ(fake.params[RowRegister(2, 5)], 205.5f);   // the failed row untouched
    EXPECT_EQ(fake.params[RowRegister(3, 0)], 300.5f);   // later target untouched
    // Target 2 appears although it failed; target 3 was never reached.
    EXPECT_THAT(progress, ::testing::ElementsAre(0, 2));
}

TEST_F(CopyTest, FailedKeyOrWriteNamesWhereItStopped) {
    // Transaction 0 is the first target's key, so nothing else is sent.
    fake.FailTransaction(0);
    EXPECT_EQ(Copy(1, 0b1).row, kCopyKeyRow);
    EXPECT_EQ(fake.log.size(), 1u);

    FakeRegisterAccess other;
    other.FailRegister(102, RowRegister(3, 7));
    // From source 0 to channel 3 alone, with no parameters stored and no progress callback. The
    // failed write of row 7 is named as channel 3, row 7.
    const CopyOutcome outcome = CopyChannelParameters(other, nullptr, 1, {kCode, 0, 0b1000, 8}, {});
    EXPECT_EQ(outcome.result, kCopyFailed);
    EXPECT_EQ(outcome.channel, 3);
    EXPECT_EQ(outcome.row, 7);
}

TEST_F(CopyTest, NothingToDoSendsNothing) {
    struct Case {
        const char* name;
        uint8_t source;
        uint8_t mask;
        uint8_t channels;
        int32_t result;
    };
    // No target bit; a mask holding only the source; targets 6 and 7 when only six channels exist;
    // and a source outside six channels, which alone is reported as a bad request.
    for (const Case& c :
         {Case{"NoTarget", 1, 0, 8, kCopyOk}, Case{"OnlySource", 1, 0b10, 8, kCopyOk},
          Case{"TargetsBeyondChannelCount", 0, 0b11000000, 6, kCopyOk},
          Case{"SourceBeyondChannelCount", 6, 0b1, 6, kCopyBadRequest}}) {
        // The fixture is shared across cases, so the log and progress are cleared before each one.
        fake.log.clear();
        progress.clear();
        EXPECT_EQ(Copy(c.source, c.mask, c.channels).result, c.result) << c.name;
        EXPECT_TRUE(fake.log.empty()) << c.name;
        EXPECT_TRUE(progress.empty()) << c.name;
    }
}

}  // namespace
}  // namespace tarvo
