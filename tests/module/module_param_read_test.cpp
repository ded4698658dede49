// Reading named parameters: the statuses first, then the access code (the
// status queries left the status query key in the key register), then the
// values; each failure as a code with the row it met.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "FakeRegisterAccess.h"
#include "OperationProgress.h"
#include "ParamFixture.h"
#include "ParamRead.h"
#include "ParamStatus.h"
#include "ParamTransfer.h"
#include "ValueConversion.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

using test::FakeRegisterAccess;
using test::Read103;
using test::Write102;

// The access code the values are read under; the log check expects it written after the statuses.
constexpr int32_t kCode = 4321;
// Placed in bits 12 and up of each status word; ReadParams is expected to keep it as the row's
// decimals.
constexpr uint8_t kStatusByte = 0x02;

// Answers a parameter read right after the status query key with the row's
// status word, as the module does, and with its value otherwise.
class StatusAnsweringAccess : public FakeRegisterAccess {
  public:
    const float* ReadParamValues(ICaller* caller, uint8_t slave, int32_t* result, uint8_t n,
                                 uint16_t start, float* dest) override {
        // Checked before the base read, which appends this read to the log; after that call,
        // log.back() would be the read itself.
        const bool query =
            !log.empty() && log.back() == Write102(kKeyRegister, KeyValue(StatusQueryKey()));
        const float* read =
            FakeRegisterAccess::ReadParamValues(caller, slave, result, n, start, dest);
        // Only a successful read is overwritten, so a failed status read stays failed.
        if (read != nullptr && query) dest[0] = statusWords[start];
        return read;
    }
    std::map<uint16_t, float> statusWords;
};

// Cancelled once `after` values were reported.
class CancelAfter final : public IOperationContext {
  public:
    explicit CancelAfter(int after) : after_(after) {}
    void Report(const OperationProgress& progress) override { reported_ = progress.step; }
    void Report(const std::string&, int, int) override {}
    // Compares the last reported step, so cancellation begins once that many values were reported.
    bool Cancelled() const override { return reported_ >= after_; }

  private:
    int after_;
    int reported_ = 0;
};

StatusAnsweringAccess TwoRows() {
    StatusAnsweringAccess access;
    for (int32_t a : {test::kRealAddress, test::kIntegerAddress}) {
        // Both rows answer with a valid status word carrying the status byte, and their values are
        // 12.5 and 3.
        access.statusWords[ParamRegister(a)] = float(kStatusValidBits | (kStatusByte << 12));
    }
    access.params[ParamRegister(test::kRealAddress)] = 12.5f;
    access.params[ParamRegister(test::kIntegerAddress)] = 3.0f;
    return access;
}

const std::vector<int32_t> kRows = {test::kRealAddress, test::kIntegerAddress};

TEST(ReadParams, StatusesThenTheCodeThenEachValue) {
    test::UseFixtureCatalogue(4);
    StatusAnsweringAccess access = TwoRows();
    size_t loggedAtStatuses = 0;
    NullOperationContext context;
    // The callback runs between the statuses and the values and records how far the log had got at
    // that point.
    const ParamReadOutcome read = ReadParams(ModuleLink{access, nullptr, 1, kCode}, kRows, context,
                                             [&] { loggedAtStatuses = access.log.size(); });
    EXPECT_EQ(read.result, kParamsRead);
    EXPECT_THAT(read.values, ::testing::ElementsAre(12.5f, 3.0f));
    const float query = KeyValue(StatusQueryKey());
    // Each row gets a status query key write and then a read of its status. One write of the
    // access code to register 0 follows, then the value reads in row order.
    EXPECT_THAT(access.log,
                ::testing::ElementsAre(
                    Write102(0, query), Read103(ParamRegister(test::kRealAddress)),
                    Write102(0, query), Read103(ParamRegister(test::kIntegerAddress)),
                    Write102(0, KeyValue(kCode)), Read103(ParamRegister(test::kRealAddress)),
                    Read103(ParamRegister(test::kIntegerAddress))));
    EXPECT_EQ(loggedAtStatuses, 4u) << "told between the statuses and the values";
    // The status byte's low three bits: the decimals the module reports.
    EXPECT_EQ(ParamAddressDecimals(test::kIntegerAddress), kStatusByte)
        << "the status kept in the index";
}

TEST(ReadParams, EachFailureNamesItsRowAndKeepsTheValuesBefore) {
    const struct {
        const char* what;
        size_t failing;  // transaction index; SIZE_MAX: the second row's status word is no status
        int32_t result;
        size_t failedAt;
        size_t values;
    } cases[] = {
        {"no such row", SIZE_MAX, kParamReadNoSuchRow, 1, 0},
        {"status query unanswered", 3, kParamReadStatusFailed, 1, 0},
        {"key refused", 4, kParamReadKeyFailed, 0, 0},
        {"second value unanswered", 6, kParamReadValueFailed, 1, 1},
    };
    // Transactions are numbered from 0 in the order of the log above: 3 is the second status read,
    // 4 the access-code write and 6 the second value read. A zero status word has no valid bits
    // and makes the second row unknown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::UseFixtureCatalogue(4);
        StatusAnsweringAccess access = TwoRows();
        if (c.failing == SIZE_MAX)
            access.statusWords[ParamRegister(test::kIntegerAddress)] = 0.0f;
        else
            access.FailTransaction(c.failing);
        NullOperationContext context;
        const ParamReadOutcome read =
            ReadParams(ModuleLink{access, nullptr, 1, kCode}, kRows, context);
        EXPECT_EQ(read.result, c.result);
        // A key failure is not tied to a row, so failedAt is left unchecked.
        if (c.result != kParamReadKeyFailed) {
            EXPECT_EQ(read.failedAt, c.failedAt);
        }
        // Values read before the failure are kept: one when the second value fails.
        EXPECT_EQ(read.values.size(), c.values);
    }
}

TEST(ReadParams, ACancelEndsItBeforeTheNextValue) {
    test::UseFixtureCatalogue(4);
    StatusAnsweringAccess access = TwoRows();
    // Cancelled once the first value is reported, so six transactions are sent: four for the
    // statuses, the code write and one value read.
    CancelAfter context(1);
    const ParamReadOutcome read = ReadParams(ModuleLink{access, nullptr, 1, kCode}, kRows, context);
    EXPECT_EQ(read.result, kParamReadCancelled);
    EXPECT_EQ(access.log.size(), 6u) << "the second value is never asked for";
}

}  // namespace
}  // namespace tarvo
