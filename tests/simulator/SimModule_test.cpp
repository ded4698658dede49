// The register map of the simulated module, driven in-process.

#include <gtest/gtest.h>

#include <cmath>

#include "SimModuleHarness.h"
#include "paramdb/ParamDb.h"

namespace tarvo::sim {
namespace {

// Version and channel count are the only fields changed from the defaults.
ModuleConfig WithVersion(int32_t version, int channels = 8) {
    ModuleConfig config;
    config.firmwareVersion = version;
    config.channelCount = channels;
    return config;
}

TEST(SimIdentity, HoldsModelAndVersionInFourNulPaddedBlocks) {
    // Eight registers are 16 bytes, one block of the identity.
    EXPECT_EQ(ModuleHarness().Read(kFnReadParams, 24320, 8).Text(), "KVT742-136");

    ModuleConfig config;
    config.identity = "TARVO module KVT742 rev-140";
    ModuleHarness h(config);
    const Exchange first = h.Read(kFnReadParams, 24320, 8);
    ASSERT_EQ(first.Exception(), 0);
    // The text is cut every 16 bytes: "TARVO module KVT" fills the first block, and the next
    // block, 8 registers on, holds the rest.
    EXPECT_EQ(first.Text(), "TARVO module KVT");
    EXPECT_EQ(h.Read(kFnReadParams, 24328, 8).Text(), "742 rev-140");
    // The fourth block, at 24320 + 3 * 8, is all NUL for this text.
    EXPECT_EQ(h.Read(kFnReadParams, 24344, 8).Text(), "");
    // The blocks end at register 24351.
    EXPECT_EQ(h.Read(kFnReadParams, 24352, 2).Exception(), kExIllegalAddress);
}

TEST(SimIdentity, TakesAWholeTextOfSixtyFourBytesWithoutNul) {
    ModuleConfig config;
    // 57 + 7 = 64 bytes fill all four blocks, so no NUL fits and the last block holds bytes 48 to
    // 63.
    config.identity = std::string(57, 'x') + "KVT742-";
    ModuleHarness h(config);
    const Exchange last = h.Read(kFnReadParams, 24344, 8);
    ASSERT_EQ(last.reply.size(), 5u + 16u);
    EXPECT_EQ(std::string(last.reply.begin() + 3, last.reply.begin() + 19), "xxxxxxxxxKVT742-");
}

TEST(SimChannelCount, SitsAtTheRegisterOfTheCatalogueThatTheVersionSelects) {
    struct Case {
        int32_t version;
        uint16_t chans;
        uint16_t absent;
    };
    // Version 134 has CHANS at 9752, and 135 and later have it at 16366; each version refuses the
    // other address.
    for (const Case c : {Case{134, 9752, 16366}, Case{135, 16366, 9752}, Case{136, 16366, 9752}}) {
        ModuleHarness h(WithVersion(c.version, 6));
        const Exchange read = h.Read(kFnReadParams, c.chans, 2);
        ASSERT_EQ(read.Exception(), 0) << c.version;
        EXPECT_EQ(read.Value(0), 6.0f) << c.version;
        EXPECT_EQ(h.Read(kFnReadParams, c.absent, 2).Exception(), kExIllegalAddress) << c.version;
    }
}

TEST(SimParameters, StartAtTheirDefaultsScaledByTheirDecimals) {
    ModuleHarness h;
    // A row's register is twice its address, so row 517 is read at register 1034.
    EXPECT_EQ(h.Read(kFnReadParams, 2 * 517, 2).Value(0), 1.0f);  // 满度修正系数 1000, 3 places
    EXPECT_EQ(h.Read(kFnReadParams, 2 * 518, 2).Value(0), 1.0f);  // input type Pt100
    EXPECT_EQ(h.Read(kFnReadParams, 2 * 4097, 2).Value(0), 25437.0f);
    EXPECT_EQ(h.Read(kFnReadParams, 2 * 8181, 2).Value(0), 136.0f);  // firmware version row
    // Several values in one read, across a gap: the gap is refused.
    const Exchange pair = h.Read(kFnReadParams, 2 * 516, 4);
    EXPECT_EQ(pair.Value(0), 0.0f);
    EXPECT_EQ(pair.Value(1), 1.0f);
    EXPECT_EQ(h.Read(kFnReadParams, 2 * 526, 4).Exception(), kExIllegalAddress);
}

TEST(SimStatusWords, AnswerTheOneReadAfterTheStatusQueryKey) {
    struct Case {
        int32_t address;
        uint8_t status;
    };
    const Case cases[] = {
        {517, 3},      // real, three places
        {523, 2},      // real, two places
        {8182, 1},     // 冷端修正--CJC, one place
        {524, 0},      // integer
        {8181, 0x40},  // firmware version: read-only
        {8183, 0x20},  // CHANS: hidden
        {4096, 0},     // calibration point: writable through calibration
    };
    ModuleHarness h;
    for (const Case& c : cases) {
        // The key has to be written again before each read, because the status word answers one
        // read only.
        ASSERT_EQ(h.WriteStatusQueryKey().Exception(), 0);
        const Exchange word = h.Read(kFnReadParams, 2 * c.address, 2);
        // The status word comes back as a float; for row 517 it is (3 << 20) | (3 << 12) =
        // 3158016, exact in a float.
        const auto bits = static_cast<uint32_t>(word.Value(0));
        EXPECT_EQ(bits, (3u << 20) | (uint32_t{c.status} << 12)) << c.address;
        // One-shot: the next read has the value again.
        EXPECT_LT(std::fabs(h.Read(kFnReadParams, 2 * c.address, 2).Value(0)), 1e6f) << c.address;
    }
}

TEST(SimStatusWords, AreNotGivenForAnyOtherKey) {
    ModuleHarness h;
    // The level-4 code is not the status query key, so row 517 reads its value 1.0.
    h.Unlock(4);
    EXPECT_EQ(h.Read(kFnReadParams, 2 * 517, 2).Value(0), 1.0f);
}

TEST(SimWrites, NeedTheLevelOfTheRowInEffect) {
    struct Case {
        int level;
        int32_t address;
        float value;
        uint8_t exception;
    };
    const Case cases[] = {
        {0, 516, 1.5f, kExRefused},  // input rows need 1
        {1, 516, 1.5f, 0},
        {1, 21, 0.0f, kExRefused},  // 通讯协议--PRO needs 4
        {4, 21, 0.0f, 0},
        {1, 16, 7.0f, 0},               // 通讯地址--ADD needs 1 (group minimum)
        {3, 4096, 100.0f, kExRefused},  // calibration points need 4
        {4, 4096, 100.0f, 0},
        {2, 8145, 1.0f, kExRefused},  // communication features need 3
        {3, 8145, 1.0f, 0},
        {2, 8177, 1.0f, 0},           // SAVE: backup group minimum 2
        {2, 8176, 1.0f, kExRefused},  // FACT: row level 4
    };
    for (const Case& c : cases) {
        ModuleHarness h;
        h.Unlock(c.level);
        // Taken before the write, so a refused write can be shown to leave the row unchanged.
        const float before = h.module.Parameter(c.address);
        EXPECT_EQ(h.Write(2 * c.address, {c.value}).Exception(), c.exception)
            << "level " << c.level << " address " << c.address;
        EXPECT_EQ(h.module.Parameter(c.address), c.exception ? before : c.value) << c.address;
    }
}

TEST(SimWrites, EchoStartAndCountAndAreReadBack) {
    ModuleHarness h;
    h.Unlock(1);
    const Exchange write = h.Write(2 * 530, {-12.5f});
    // 8 bytes: address, function, two start bytes, two count bytes and two trailing bytes.
    ASSERT_EQ(write.reply.size(), 8u);
    EXPECT_EQ(write.reply[1], kFnWriteParams);
    EXPECT_EQ((write.reply[2] << 8) | write.reply[3], 2 * 530);
    // One float is echoed as a count of 2 registers.
    EXPECT_EQ((write.reply[4] << 8) | write.reply[5], 2);
    EXPECT_EQ(h.Read(kFnReadParams, 2 * 530, 2).Value(0), -12.5f);
}

TEST(SimWrites, RefuseReadOnlyRowsBadValuesAndUnknownAddresses) {
    ModuleHarness h;
    h.Unlock(4);
    EXPECT_EQ(h.Write(2 * 8181, {140.0f}).Exception(), kExRefused);       // firmware version
    EXPECT_EQ(h.Write(2 * 524, {1000.0f}).Exception(), kExIllegalValue);  // 1..999
    EXPECT_EQ(h.Write(2 * 524, {NAN}).Exception(), kExIllegalValue);
    EXPECT_EQ(h.Write(2 * 20, {1.0f}).Exception(), kExIllegalAddress);       // no row at 20
    EXPECT_EQ(h.Write(2 * 524 + 1, {1.0f}).Exception(), kExIllegalAddress);  // odd start
}

TEST(SimWrites, OfAnUnknownCodeLockTheModuleAgain) {
    ModuleHarness h;
    h.Unlock(4);
    EXPECT_EQ(h.module.Key().Level(), 4);
    // 1234 is no known code, so the module drops back to level 0.
    h.Write(0, {1234.0f});
    EXPECT_EQ(h.module.Key().Level(), 0);
    EXPECT_EQ(h.Write(2 * 516, {1.0f}).Exception(), kExRefused);
}

TEST(SimCalibration, RegisterHoldsChannelPlusOneAndRefusesOtherChannels) {
    ModuleHarness h(WithVersion(136, 6));
    // With 6 channels, 3 is accepted, 7 is past channel plus one and refused, and 0 clears the
    // register.
    EXPECT_EQ(h.Write(17920, {3.0f}).Exception(), 0);
    EXPECT_EQ(h.module.CalibrationRegister(), 3);
    EXPECT_EQ(h.Read(kFnReadParams, 17920, 2).Value(0), 3.0f);
    EXPECT_EQ(h.Write(17920, {7.0f}).Exception(), kExIllegalValue);
    EXPECT_EQ(h.Write(17920, {0.0f}).Exception(), 0);
    EXPECT_EQ(h.module.CalibrationRegister(), 0);
}

TEST(SimLiveValues, CoverTheChannelsAndBothColdJunctionsOnly) {
    ModuleHarness h(WithVersion(136, 6));
    // 16 registers are 8 values: 6 channels, then the two cold junctions, read 12 s into the run.
    const Exchange live = h.Read(kFnReadInput, 0, 16, 12.0);
    ASSERT_EQ(live.Exception(), 0);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_GT(live.Value(i), 0.0f) << i;
        EXPECT_LT(live.Value(i), 400.0f) << i;
    }
    for (size_t i = 6; i < 8; ++i) {
        EXPECT_NEAR(live.Value(i), 24.0f, 1.5f) << i;
    }
    // Register 16 lies past the 8 live values.
    EXPECT_EQ(h.Read(kFnReadInput, 16, 2).Exception(), kExIllegalAddress);
}

TEST(SimLiveValues, MoveOverTime) {
    ModuleHarness h;
    // The same value read at 1 s and at 6 s of run time must differ.
    EXPECT_NE(h.Read(kFnReadInput, 0, 2, 1.0).Value(0), h.Read(kFnReadInput, 0, 2, 6.0).Value(0));
}

TEST(SimLiveValues, ShowTheMarkersOfSwitchedOffAndOutOfRangeChannels) {
    ModuleConfig config;
    // The channel sets count from 1: channel 2 shows at Value(1).
    config.channels.off = {2};
    config.channels.over = {3};
    config.channels.under = {4};
    ModuleHarness h(config);
    h.Unlock(1);
    // Input-type rows are 14 apart from 518, so channel 5 is row 574, at register 1148.
    ASSERT_EQ(h.Write(2 * (518 + 14 * 4), {0.0f}).Exception(), 0);  // channel 5 input type -OFF
    // 20 registers are 10 values, past the default 8 channels.
    const Exchange live = h.Read(kFnReadInput, 0, 20);
    EXPECT_EQ(live.Value(1), -88888.0f);
    EXPECT_EQ(live.Value(2), 99999.0f);
    EXPECT_EQ(live.Value(3), -99999.0f);
    EXPECT_EQ(live.Value(4), -88888.0f);
    EXPECT_NE(live.Value(0), -88888.0f);
}

TEST(SimAdValues, LieInTheirOwnInputRangeAroundTwelveThousand) {
    ModuleHarness h;
    for (uint16_t c : {0, 2, 7}) {
        const Exchange ad = h.Read(kFnReadInput, 2 * (4096 + c), 2, 3.0);
        ASSERT_EQ(ad.Exception(), 0) << c;
        EXPECT_NEAR(ad.Value(0), 12000.0f, 1500.0f) << c;
    }
    // With 8 channels, the AD value of index 8 has no register.
    EXPECT_EQ(h.Read(kFnReadInput, 2 * (4096 + 8), 2).Exception(), kExIllegalAddress);
}

TEST(SimRequests, OutsideTheModulesRulesGetTheRightExceptions) {
    ModuleHarness h;
    // An odd start is refused, and so are counts of 1 and 0, since each value takes two registers.
    EXPECT_EQ(h.Read(kFnReadParams, 9753, 2).Exception(), kExIllegalAddress);
    EXPECT_EQ(h.Read(kFnReadParams, 16366, 1).Exception(), kExIllegalValue);
    EXPECT_EQ(h.Read(kFnReadParams, 16366, 0).Exception(), kExIllegalValue);
    // 126 registers in one read are refused as a bad count.
    EXPECT_EQ(h.Read(kFnReadInput, 0, 126).Exception(), kExIllegalValue);
    EXPECT_EQ(h.Read(kFnReadHolding, 0, 2).Exception(), kExIllegalFunction);
}

TEST(SimRequests, ForOtherSlavesGoUnansweredAndBroadcastWritesTakeEffectSilently) {
    ModuleHarness h;
    h.Unlock(1);
    // A write to slave 7 is neither answered nor applied.
    EXPECT_FALSE(h.Write(2 * 516, {2.0f}, 7).Answered());
    EXPECT_EQ(h.module.Parameter(516), 0.0f);
    // A write to address 0 gets no reply but takes effect.
    EXPECT_FALSE(h.Write(2 * 516, {2.0f}, 0).Answered());
    EXPECT_EQ(h.module.Parameter(516), 2.0f);
}

}  // namespace
}  // namespace tarvo::sim
