// Writing one parameter and reading it back: what each transaction's result
// makes of the write, a cancel never passing for the module's answer.

#include <gtest/gtest.h>

#include <vector>

#include "modbus/Modbus.h"
#include "module/ParamWriteVerify.h"

namespace tarvo {
namespace {

// Answers the key write, the value write and the read-back with the scripted
// result codes in turn (0 = answered); the read-back returns `held`.
class ScriptedWrite : public IRegisterAccess {
  public:
    const float* ReadInputValues(ICaller*, uint8_t, int32_t*, uint8_t, uint16_t, float*) override {
        return nullptr;
    }
    const float* ReadParamValues(ICaller*, uint8_t, int32_t* result, uint8_t, uint16_t,
                                 float* dest) override {
        const int32_t code = Next();
        if (result) *result = code;
        if (code != kResultOk) return nullptr;
        *dest = held;
        return dest;
    }
    int32_t WriteParamValue(ICaller*, uint8_t, float, uint16_t) override {
        const int32_t code = Next();
        return code == kResultOk ? 1 : -code;
    }
    bool Aborted() const override { return false; }

    std::vector<int32_t> codes;
    float held = 0.25f;

  private:
    int32_t Next() { return sent_ < codes.size() ? codes[sent_++] : kResultOk; }
    size_t sent_ = 0;
};

TEST(WriteParamVerified, EachTransactionsResultBecomesTheWritesOutcome) {
    constexpr int32_t kException4 = 4;  // the module refuses
    const struct {
        const char* what;
        std::vector<int32_t> codes;  // key write, value write, read-back
        float held;
        int32_t result;
        int32_t lineResult;
    } cases[] = {
        {"read back equal", {}, 0.25f, kWriteVerified, 0},
        {"read back other", {}, 0.5f, kWriteMismatch, 0},
        {"key refused", {kException4}, 0.25f, kWriteKeyFailed, kException4},
        {"key unanswered", {kResultTimeout}, 0.25f, kWriteKeyFailed, kResultTimeout},
        {"value refused", {0, kException4}, 0.25f, kWriteValueFailed, kException4},
        {"read-back refused", {0, 0, kException4}, 0.25f, kWriteReadBackFailed, kException4},
        // Cancels: their own outcomes, never a module's answer.
        {"key cancelled", {kResultCancelled}, 0.25f, kWriteCancelled, 0},
        {"key cancelled after sending", {kResultCancelledUnanswered}, 0.25f, kWriteCancelled, 0},
        {"value cancelled", {0, kResultCancelled}, 0.25f, kWriteCancelled, 0},
        {"value cancelled after sending",
         {0, kResultCancelledUnanswered},
         0.25f,
         kWriteSentUnconfirmed,
         0},
        {"read-back cancelled", {0, 0, kResultCancelled}, 0.25f, kWriteNotReadBack, 0},
    };
    for (const auto& c : cases) {
        ScriptedWrite access;
        access.codes = c.codes;
        access.held = c.held;
        const WriteOutcome outcome =
            WriteParamVerified(ModuleLink{access, nullptr, 1, 1234}, 524, 0.25f, true);
        EXPECT_EQ(outcome.result, c.result) << c.what;
        EXPECT_EQ(outcome.lineResult, c.lineResult) << c.what;
        EXPECT_EQ(outcome.value, 0.25f) << c.what;
        if (c.result == kWriteMismatch) {
            EXPECT_EQ(outcome.readBack, c.held);
        }
    }
}

}  // namespace
}  // namespace tarvo
