// The live values of the commissioning report: read once, a cancel told
// apart from a failed read.

#include <gtest/gtest.h>

#include "modbus/Modbus.h"
#include "module/LiveValues.h"

namespace tarvo {
namespace {

// Answers the one function-4 read with `result` (0 = the values).
class OneRead : public IRegisterAccess {
  public:
    explicit OneRead(int32_t result) : result_(result) {}
    const float* ReadInputValues(ICaller*, uint8_t, int32_t* result, uint8_t n, uint16_t,
                                 float* dest) override {
        if (result) *result = result_;
        if (result_ != kResultOk) return nullptr;
        for (uint8_t i = 0; i < n; ++i) dest[i] = 12.5f;
        return dest;
    }
    const float* ReadParamValues(ICaller*, uint8_t, int32_t*, uint8_t, uint16_t, float*) override {
        return nullptr;
    }
    int32_t WriteParamValue(ICaller*, uint8_t, float, uint16_t) override { return -1; }
    bool Aborted() const override { return false; }

  private:
    int32_t result_;
};

TEST(ReadLiveValues, ACancelIsACancelNotAFailedRead) {
    const uint8_t decimals[13] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const struct {
        int32_t result;
        int32_t expected;
        int32_t lineResult;  // of the failure
    } cases[] = {
        {kResultOk, kConfigOk, 0},
        {kResultCancelled, kConfigCancelled, 0},
        {kResultCancelledUnanswered, kConfigCancelled, 0},
        {kResultTimeout, kConfigReadFailed, kResultTimeout},
        {4, kConfigReadFailed, 4},
    };
    for (const auto& c : cases) {
        OneRead access(c.result);
        std::vector<LiveValue> values;
        ReadFailure failure;
        EXPECT_EQ(ReadLiveValues(ModuleLink{access, nullptr, 1, 0}, 6, decimals, &values, &failure),
                  c.expected)
            << c.result;
        EXPECT_EQ(failure.kind,
                  c.expected == kConfigReadFailed ? ReadFailureKind::Line : ReadFailureKind::None)
            << c.result;
        EXPECT_EQ(failure.lineResult, c.lineResult) << c.result;
        // Six channels and both cold junctions, or nothing.
        EXPECT_EQ(values.size(), c.expected == kConfigOk ? 8u : 0u) << c.result;
    }
}

}  // namespace
}  // namespace tarvo
