// How a page fill ends, as the window is told: read whole, an empty page, or
// failed with the result code of the transaction that failed.
#include <gtest/gtest.h>

#include "FakeRegisterAccess.h"
#include "PageFill.h"
#include "ParamFixture.h"
#include "ValueConversion.h"
#include "modbus/Modbus.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

using test::FakeRegisterAccess;

class NoSink final : public IPageFillSink {
  public:
    void LayOut(uint8_t) override {}
    void Rows(const std::vector<ShownRow>&) override {}
    void Value(int, const ShownRow&, float) override {}
};

TEST(FillPage, EndsReadAnEmptyPageOrFailedWithTheFailingResult) {
    // The input group's rows at 516..526, all answering a valid status word.
    constexpr int32_t kFirst = 516;
    constexpr int32_t kLast = 526;
    struct Case {
        const char* name;
        std::vector<int32_t> refused;  // rows whose every read the module refuses
        int32_t invalidWordAt;         // a row whose status word lacks the valid bits (0: none)
        int32_t result;
        int32_t lineResult;
    };
    const Case cases[] = {
        {"read whole", {}, 0, kFillOk, 0},
        // The refused row's status query only leaves it out of the count;
        // the read of its value ends the fill.
        {"one row refused", {518}, 0, kFillFailed, 2},
        // The module shows no row of the page: nothing failed.
        {"status word without its valid bits", {}, kFirst, kFillEmpty, 0},
        // No row could be asked at all (a lost link fails them all alike):
        // not an empty page, a failed fill.
        {"every row refused",
         {516, 517, 518, 519, 520, 521, 522, 523, 524, 525, 526},
         0,
         kFillFailed,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UseFixtureCatalogue(4);
        FakeRegisterAccess fake;
        for (int32_t a = kFirst; a <= kLast; ++a)
            fake.params[ParamRegister(a)] = float(a == c.invalidWordAt ? 0 : kStatusValidBits);
        for (int32_t a : c.refused) fake.FailRegister(103, ParamRegister(a));
        NullOperationContext context;
        NoSink sink;
        int32_t lineResult = -1;
        EXPECT_EQ(FillPage(fake, nullptr, 1, test::kInputGroup, AccessCode(0, 3), context, sink,
                           &lineResult),
                  c.result);
        if (c.result == kFillFailed) {
            EXPECT_EQ(lineResult, c.lineResult);
        }
    }
}

}  // namespace
}  // namespace tarvo
