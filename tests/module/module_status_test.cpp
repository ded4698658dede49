/*
 * Tests QueryParamStatus, CountParamRows and ShownRows against a fake register access. Each test
 * selects the fixture catalogue at an access level, fills fake.params with the float each register
 * read returns, then checks the results and fake.log, which holds the transactions in the order
 * sent. ParamSetAddressStatus presets a row's status byte, the same byte a successful count query
 * stores.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "FakeRegisterAccess.h"
#include "ParamFixture.h"
#include "ParamStatus.h"
#include "ValueConversion.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

using test::FakeRegisterAccess;
using test::Read103;
using test::Write102;

constexpr int32_t kValid = kStatusValidBits;

// Builds a scripted answer with the status byte in bits 12 and up, below the valid bits:
// Word(0x23, 0x10) is kValid | 0x23000 | 0x10.
int32_t Word(uint8_t statusByte, int32_t low = 0) {
    return kValid | (statusByte << 12) | low;
}

// Every row of the input and common groups answers a valid status word
// with no flags unless a test says otherwise.
void AnswerAllValid(FakeRegisterAccess& fake) {
    // Addresses 516 to 526 are the input group's 11 rows, and 1, 3, 4 and 5 are the common
    // group's; ParamRegister maps 519 to 1038.
    for (int32_t a = 516; a <= 526; ++a) fake.params[ParamRegister(a)] = float(Word(0));
    for (int32_t a : {1, 3, 4, 5}) fake.params[ParamRegister(a)] = float(Word(0));
}

TEST(QueryParamStatus, WritesTheQueryKeyThenReadsTheRow) {
    test::UseFixtureCatalogue(4);
    FakeRegisterAccess fake;
    fake.params[1038] = float(Word(0x23, 0x10));
    int32_t status = 0;
    // Expects a key write to register 102 at 0, then a read of 103 at register 1038, twice the
    // address.
    EXPECT_EQ(QueryParamStatus(fake, nullptr, 1, 519, &status), 1);
    EXPECT_EQ(status, Word(0x23, 0x10));
    EXPECT_THAT(fake.log,
                ::testing::ElementsAre(Write102(0, KeyValue(StatusQueryKey())), Read103(1038)));
}

TEST(QueryParamStatus, FailsOnEitherTransactionAndKeepsTheOutput) {
    // Failing transaction 0 stops at the key write with one log entry; failing 1 passes the key
    // and fails the read, leaving two entries.
    for (size_t failing : {0u, 1u}) {
        test::UseFixtureCatalogue(4);
        FakeRegisterAccess fake;
        fake.FailTransaction(failing);
        int32_t status = 42;
        EXPECT_EQ(QueryParamStatus(fake, nullptr, 1, 519, &status), -1);
        EXPECT_EQ(status, 42);
        EXPECT_EQ(fake.log.size(), failing + 1);
    }
}

TEST(QueryParamStatus, GarbageFromTheLineGivesAnInvalidWordNotUndefinedBehaviour) {
    test::UseFixtureCatalogue(4);
    FakeRegisterAccess fake;
    // A NaN read still succeeds, but the word it yields lacks the valid bits.
    fake.params[1038] = std::numeric_limits<float>::quiet_NaN();
    int32_t status = 42;
    EXPECT_EQ(QueryParamStatus(fake, nullptr, 1, 519, &status), 1);
    EXPECT_EQ(status & kValid, 0);
}

TEST(CountParamRows, CountsRowsTheModuleAndCatalogueLetThrough) {
    struct Case {
        const char* name;
        int level;
        int32_t address;  // the row whose answer the case changes (0: none)
        int32_t word;
        uint8_t count;
        size_t transactions;
    };
    // The input group has 11 rows; 523 is hidden by the catalogue, 524 needs
    // level 4 and is not even queried below it.
    const Case cases[] = {
        {"AllValidLevel4", 4, 0, 0, 10, 22},
        {"AllValidLevel1", 1, 0, 0, 9, 20},
        {"HiddenByModule", 4, 517, Word(0x20), 9, 22},
        {"NotCountedBit", 4, 517, Word(0, kStatusNotCounted), 9, 22},
        {"ReadOnlyStillCounted", 4, 517, Word(0x40), 10, 22},
        {"FirstAnswerWithoutBit21", 4, 516, (1 << 20), 0, 2},
        {"LaterAnswerWithoutBit20", 4, 520, (1 << 21), 0, 10},
    };
    // Each queried row costs two transactions: 22 for all 11 rows at level 4, and 20 at level 1,
    // where 524 is skipped. An answer missing either bit 20 or bit 21 makes the count 0 and ends
    // the queries, so 516 stops after 2 transactions and 520, the fifth row, after 10. Status byte
    // 0x20 or the not-counted flag drops a row that is still queried; 0x40 keeps it.
    for (const Case& c : cases) {
        test::UseFixtureCatalogue(c.level);
        FakeRegisterAccess fake;
        AnswerAllValid(fake);
        if (c.address != 0) fake.params[ParamRegister(c.address)] = float(c.word);
        EXPECT_EQ(CountParamRows(fake, nullptr, 1, test::kInputGroup), c.count) << c.name;
        EXPECT_EQ(fake.log.size(), c.transactions) << c.name;
    }
}

TEST(CountParamRows, StoresStatusBytesAndSkipsFailedQueries) {
    test::UseFixtureCatalogue(4);
    ParamSetAddressStatus(518, 0x02);
    FakeRegisterAccess fake;
    AnswerAllValid(fake);
    // Status byte 0x43 is split into 3 decimals and the row flag 0x40.
    fake.params[ParamRegister(516)] = float(Word(0x43));
    // Only the read of 518 fails, so it is the one row not counted besides the hidden 523.
    fake.FailRegister(103, ParamRegister(518));
    EXPECT_EQ(CountParamRows(fake, nullptr, 1, test::kInputGroup), 9);
    EXPECT_EQ(ParamAddressDecimals(516), 3);
    EXPECT_EQ(ParamRowFlags(test::kInputGroup, 0), 0x40);
    EXPECT_EQ(ParamAddressDecimals(518), 2);  // the failed row keeps its earlier byte
}

TEST(CountParamRows, NeverCountsTheReservedAddressOne) {
    test::UseFixtureCatalogue(4);
    FakeRegisterAccess fake;
    AnswerAllValid(fake);
    EXPECT_EQ(CountParamRows(fake, nullptr, 1, test::kCommonGroup), 3);
}

std::vector<int32_t> Addresses(const std::vector<ShownRow>& rows) {
    std::vector<int32_t> addresses;
    for (const ShownRow& r : rows) addresses.push_back(r.address);
    return addresses;
}

TEST(ShownRows, KeepsRowsByLevelAttributesStatusAndAddress) {
    test::UseFixtureCatalogue(1);
    ParamSetAddressStatus(517, 0x20);  // hidden by the module
    ParamSetAddressStatus(520, 0x10);  // read-only by the module
    // Level 1 drops 523 and 524 through the catalogue and 517 through its status byte.
    EXPECT_THAT(Addresses(ShownRows(test::kInputGroup)),
                ::testing::ElementsAre(516, 518, 519, 520, 521, 522, 525, 526));
    EXPECT_THAT(Addresses(ShownRows(test::kCommonGroup)), ::testing::ElementsAre(3, 4, 5));

    const auto rows = ShownRows(test::kInputGroup);
    std::vector<int32_t> readOnly;
    for (const ShownRow& r : rows) {
        if (r.readOnly) readOnly.push_back(r.address);
        EXPECT_FALSE(r.calibration);
    }
    // 520 is read-only from its status byte; 521 comes out read-only with no status set.
    EXPECT_THAT(readOnly, ::testing::ElementsAre(520, 521));
    // The second shown row, 518, keeps its place 2 in the group, not its index in the list.
    EXPECT_EQ(rows[1].row, 2);
}

TEST(ShownRows, CalibrationRowsGetTheCalibrationButtonUnlessReadOnly) {
    test::UseFixtureCatalogue(4);
    ParamSetAddressStatus(4099, 0x40);
    const auto rows = ShownRows(test::kCaliGroup);
    ASSERT_EQ(rows.size(), 10u);
    // Status byte 0x40 on 4099 removes its calibration flag; the other nine rows keep theirs.
    for (const ShownRow& r : rows) EXPECT_EQ(r.calibration, r.address != 4099) << r.address;
    EXPECT_TRUE(ShownRows(test::kCaliGroup + 1).empty());
}

TEST(ShownRows, KeepsRowsTheCountDroppedSoTheGridCanHoldThem) {
    test::UseFixtureCatalogue(4);
    FakeRegisterAccess fake;
    AnswerAllValid(fake);
    fake.params[ParamRegister(517)] = float(Word(0, kStatusNotCounted));
    EXPECT_EQ(CountParamRows(fake, nullptr, 1, test::kInputGroup), 9);
    // 517 is left out of the count of 9 but stays among the 10 shown rows.
    EXPECT_EQ(ShownRows(test::kInputGroup).size(), 10u);
}

}  // namespace
}  // namespace tarvo
