/*
 * Tests the calibration session against the register access that answers without a line, comparing
 * the exact transaction log. Begin reads the channel's input type, then, each behind a key write,
 * switches the type to the point's signal class and selects the channel in the calibration
 * register. ReadAd reads the AD value, Confirm stores it under the point, and End clears the
 * channel and writes the saved type back. The tests check that refusals send nothing and that a
 * reading counts only within its session. They also check that every failure after the type read
 * still tries all restore writes and reports any that fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "CalibrationSession.h"
#include "FakeRegisterAccess.h"
#include "ValueConversion.h"

namespace tarvo {
namespace {

using test::FakeRegisterAccess;
using test::Read103;
using test::Read4;
using test::Transaction;
using test::Write102;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr int32_t kCode = 4004;
// The key write to register 0 that goes before each guarded write, carrying KeyValue(kCode).
const Transaction kKey = Write102(0, KeyValue(kCode));

// "标定10Ω--RL" of channel 3: point 4120, AD value 4098, input type 546.
constexpr uint16_t kPoint = 4120;
// Points run ten per channel from 4096, so 4120 is channel 3's fifth row (4096 + 2 * 10 + 4).
constexpr uint16_t kAd = 4098;
// Parameter 546 sits at register 2 * 546 = 1092; the same doubling puts channel 8's type parameter
// 616 at 1232.
constexpr uint16_t kTypeRegister = 1092;
constexpr float kSavedType = 4.0f;
constexpr float kAdValue = 12345.6f;

// Read the current type, key, switch to the point's type (1 for this row), key, then select
// channel 3.
const std::vector<Transaction> kSetup = {Read103(kTypeRegister), kKey,
                                         Write102(kTypeRegister, 1.0f), kKey,
                                         Write102(kCaliChannelRegister, 3.0f)};
// Key, deselect the channel, then write the saved type back.
const std::vector<Transaction> kEnd = {kKey, Write102(kCaliChannelRegister, 0.0f),
                                       Write102(kTypeRegister, kSavedType)};

// Concatenates the parts in order, so an expected log can be assembled from kSetup, kEnd and the
// steps in between.
std::vector<Transaction> Join(std::initializer_list<std::vector<Transaction>> parts) {
    std::vector<Transaction> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class CalibrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake.params[kTypeRegister] = kSavedType + 0.6f;  // integer part is kept
        // The AD value is keyed by register 2 * kAd = 8196, which ReadAd reads with function 4.
        fake.inputs[2 * kAd] = kAdValue;
    }

    FakeRegisterAccess fake;
    CalibrationSession session{fake, nullptr, 1, kCode};
};

TEST_F(CalibrationTest, ConfirmedPointOfChannelThree) {
    EXPECT_EQ(session.Begin(kPoint, kAd).result, kCaliOk);
    float value = 0.0f;
    EXPECT_EQ(session.ReadAd(&value), kCaliOk);
    EXPECT_EQ(value, kAdValue);
    EXPECT_EQ(session.Confirm(), kCaliOk);
    const CaliOutcome end = session.End();
    EXPECT_EQ(end.result, kCaliOk);
    EXPECT_FALSE(end.restoreFailed);
    EXPECT_FALSE(session.Active());
    // Confirm sends its own key and then writes the AD value to the point's register 2 * 4120 =
    // 8240.
    EXPECT_THAT(
        fake.log,
        ElementsAreArray(Join({kSetup, {Read4(2 * kAd)}, {kKey, Write102(8240, kAdValue)}, kEnd})));
}

TEST_F(CalibrationTest, CancelStoresNothingButStillRestores) {
    session.Begin(kPoint, kAd);
    session.ReadAd(nullptr);
    EXPECT_EQ(session.End().result, kCaliOk);
    EXPECT_THAT(fake.log, ElementsAreArray(Join({kSetup, {Read4(2 * kAd)}, kEnd})));
    EXPECT_EQ(fake.params.count(8240), 0u);
    EXPECT_EQ(session.End().result, kCaliNotActive);  // a second end sends nothing
    EXPECT_EQ(fake.log.size(), kSetup.size() + 1 + kEnd.size());
}

TEST_F(CalibrationTest, ConfirmationIsRefusedUntilAReadingSucceededInThisSession) {
    EXPECT_EQ(session.Confirm(), kCaliNotActive);
    session.Begin(kPoint, kAd);
    EXPECT_EQ(session.Confirm(), kCaliNoReading);
    // Failing the function 4 read at 8196 makes ReadAd fail, so there is still no reading that
    // Confirm could store.
    fake.FailRegister(4, 2 * kAd);
    EXPECT_EQ(session.ReadAd(nullptr), kCaliFailed);
    EXPECT_EQ(session.Confirm(), kCaliNoReading);
    EXPECT_EQ(fake.log.size(), kSetup.size() + 1);  // refusals send nothing
    session.End();

    // A reading of an earlier session does not count for the next one.
    FakeRegisterAccess second;
    second.params[kTypeRegister] = kSavedType;
    CalibrationSession reused{second, nullptr, 1, kCode};
    reused.Begin(kPoint, kAd);
    reused.ReadAd(nullptr);
    reused.End();
    reused.Begin(kPoint, kAd);
    EXPECT_EQ(reused.Confirm(), kCaliNoReading);
}

TEST_F(CalibrationTest, SetupFailureAfterTheTypeReadRestoresTheChannel) {
    // Each setup write in turn fails; the type read has succeeded, so the
    // session leaves calibration mode and writes the saved type back.
    for (size_t failing = 1; failing < kSetup.size(); ++failing) {
        FakeRegisterAccess local;
        local.params[kTypeRegister] = kSavedType;
        local.FailTransaction(failing);
        CalibrationSession s{local, nullptr, 1, kCode};
        const CaliOutcome outcome = s.Begin(kPoint, kAd);
        EXPECT_EQ(outcome.result, kCaliFailed) << failing;
        EXPECT_FALSE(outcome.restoreFailed) << failing;
        EXPECT_FALSE(s.Active()) << failing;
        std::vector<Transaction> expected(kSetup.begin(), kSetup.begin() + failing + 1);
        expected.insert(expected.end(), kEnd.begin(), kEnd.end());
        EXPECT_EQ(local.log, expected) << failing;
        EXPECT_EQ(local.params[kTypeRegister], kSavedType) << failing;
    }
}

TEST_F(CalibrationTest, RefusedModeRegisterIsReportedAsAFailedRestore) {
    // Both setup and kEnd write the calibration register, so Begin fails and the restore counts as
    // failed. The type write that follows still goes out.
    fake.FailRegister(102, kCaliChannelRegister);
    const CaliOutcome outcome = session.Begin(kPoint, kAd);
    EXPECT_EQ(outcome.result, kCaliFailed);
    EXPECT_TRUE(outcome.restoreFailed);
    EXPECT_EQ(fake.params[kTypeRegister], kSavedType);  // the type came back all the same
}

TEST_F(CalibrationTest, FailedTypeReadSwitchesNothingAndLeavesCalibrationMode) {
    // With the type read failed there is nothing to write back, so the log holds the read and one
    // deselecting write only.
    fake.FailTransaction(0);
    const CaliOutcome outcome = session.Begin(kPoint, kAd);
    EXPECT_EQ(outcome.result, kCaliFailed);
    EXPECT_FALSE(outcome.restoreFailed);
    EXPECT_FALSE(session.Active());
    EXPECT_THAT(fake.log,
                ElementsAre(Read103(kTypeRegister), Write102(kCaliChannelRegister, 0.0f)));
}

TEST_F(CalibrationTest, FailedConfirmationStillEndsAndRestores) {
    // Only the write under the point fails, so Confirm fails but End still sends all of kEnd.
    fake.FailRegister(102, 8240);
    session.Begin(kPoint, kAd);
    session.ReadAd(nullptr);
    EXPECT_EQ(session.Confirm(), kCaliFailed);
    EXPECT_EQ(session.End().result, kCaliOk);
    EXPECT_THAT(std::vector<Transaction>(fake.log.end() - 3, fake.log.end()),
                ElementsAreArray(kEnd));
}

TEST_F(CalibrationTest, FailedRestoreIsReportedAndEveryRestoreWriteIsTried) {
    for (size_t failing = 0; failing < kEnd.size(); ++failing) {
        FakeRegisterAccess local;
        local.params[kTypeRegister] = kSavedType;
        CalibrationSession s{local, nullptr, 1, kCode};
        s.Begin(kPoint, kAd);
        // After a clean Begin, the index kSetup.size() + failing hits each restore transaction in
        // turn. The whole of kEnd must still appear in the log.
        local.FailTransaction(kSetup.size() + failing);
        const CaliOutcome outcome = s.End();
        EXPECT_EQ(outcome.result, kCaliFailed) << failing;
        EXPECT_TRUE(outcome.restoreFailed) << failing;
        EXPECT_EQ(std::vector<Transaction>(local.log.begin() + kSetup.size(), local.log.end()),
                  kEnd)
            << failing;
    }
}

TEST_F(CalibrationTest, EachPointSwitchesToTheTypeOfItsSignalClass) {
    // Rows pair up by signal class, two calibration points per input type. Row 10 lies past the
    // ten rows and gives -1.
    const int32_t types[] = {17, 17, 19, 19, 1, 1, 20, 20, 8, 8};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(CaliInputTypeForRow(k), types[k]);
        FakeRegisterAccess local;
        CalibrationSession s{local, nullptr, 1, kCode};
        // Channel 8's points start at 4166; its input type is parameter 616.
        ASSERT_EQ(s.Begin(static_cast<uint16_t>(4166 + k), 4103).result, kCaliOk);
        // Log entry 2 is the type switch and entry 4 selects the channel, here channel 8.
        EXPECT_EQ(local.log.at(2), Write102(1232, float(types[k]))) << k;
        EXPECT_EQ(local.log.at(4), Write102(kCaliChannelRegister, 8.0f)) << k;
    }
    EXPECT_EQ(CaliInputTypeForRow(10), -1);
}

TEST_F(CalibrationTest, AddressOutsideTheCalibrationBlocksIsRefusedWithoutTraffic) {
    // 4095 lies before the first point, 4176 lies past channel 8's last point 4175, and 518 is an
    // input row.
    for (uint16_t address : {4095, 4176, 518}) {
        EXPECT_EQ(session.Begin(address, kAd).result, kCaliNotCaliPoint) << address;
    }
    EXPECT_TRUE(fake.log.empty());
    EXPECT_EQ(session.ReadAd(nullptr), kCaliNotActive);
}

}  // namespace
}  // namespace tarvo
