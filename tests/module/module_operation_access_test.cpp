/*
 * Tests OperationAccess, which sits between an operation's context and the register access.
 * ScriptedAccess answers each transaction with the next scripted result and counts how many
 * reached it. This shows which calls the wrapper lets through. None pass once the context is
 * cancelled, none after a first timeout when asked to stop there, and all of them after exception
 * or CRC failures.
 */
#include <gtest/gtest.h>

#include <vector>

#include "modbus/Modbus.h"
#include "module/OperationAccess.h"

namespace tarvo {
namespace {

// Answers every transaction with the next scripted result code (0 = a reply)
// and counts what reached it.
class ScriptedAccess : public IRegisterAccess {
  public:
    const float* ReadInputValues(ICaller*, uint8_t, int32_t* result, uint8_t, uint16_t,
                                 float* dest) override {
        return Read(result, dest);
    }
    const float* ReadParamValues(ICaller*, uint8_t, int32_t* result, uint8_t, uint16_t,
                                 float* dest) override {
        return Read(result, dest);
    }
    int32_t WriteParamValue(ICaller*, uint8_t, float, uint16_t) override {
        const int32_t code = Next();
        // A failed write returns the negated code, so any failure is negative.
        return code == kResultOk ? 1 : -code;
    }
    bool Aborted() const override { return false; }

    std::vector<int32_t> codes;
    int sent = 0;

  private:
    // Once the script runs out, every transaction succeeds; sent counts all of them either way.
    int32_t Next() { return sent < int(codes.size()) ? codes[sent++] : (++sent, kResultOk); }
    const float* Read(int32_t* result, float* dest) {
        const int32_t code = Next();
        if (result) *result = code;
        if (code != kResultOk) return nullptr;
        *dest = 1.5f;
        return dest;
    }
};

class Context : public IOperationContext {
  public:
    void Report(const OperationProgress&) override {}
    void Report(const std::string&, int, int) override {}
    bool Cancelled() const override { return cancelled; }
    bool cancelled = false;
};

TEST(OperationAccessTest, NothingReachesTheMasterOnceCancelled) {
    ScriptedAccess inner;
    Context context;
    OperationAccess access(inner, context);
    float value = 0;
    int32_t result = -1;
    EXPECT_NE(access.ReadParamValues(nullptr, 1, &result, 1, 2, &value), nullptr);
    EXPECT_EQ(result, kResultOk);
    context.cancelled = true;
    // A cancelled call returns no values and reports kResultCancelled instead of forwarding.
    EXPECT_EQ(access.ReadParamValues(nullptr, 1, &result, 1, 2, &value), nullptr);
    EXPECT_EQ(result, kResultCancelled);
    EXPECT_EQ(access.ReadInputValues(nullptr, 1, nullptr, 1, 2, &value), nullptr);
    EXPECT_LT(access.WriteParamValue(nullptr, 1, 2.0f, 4), 0);
    // Only the read before the cancel reached the inner access.
    EXPECT_EQ(inner.sent, 1);
    EXPECT_TRUE(access.Refused());
    EXPECT_FALSE(access.TimedOut());
}

TEST(OperationAccessTest, StopsAfterTheFirstTimeoutOnlyWhenAsked) {
    struct Case {
        bool stopAtTimeout;
        int expectSent;
    };
    // With stopping on, the timeout is the second and last transaction sent; without it, all four
    // go through.
    for (const Case& c : {Case{true, 2}, Case{false, 4}}) {
        ScriptedAccess inner;
        inner.codes = {kResultOk, kResultTimeout, kResultOk, kResultOk};
        Context context;
        OperationAccess access(inner, context, c.stopAtTimeout);
        float value = 0;
        access.ReadParamValues(nullptr, 1, nullptr, 1, 2, &value);
        EXPECT_LT(access.WriteParamValue(nullptr, 1, 1.0f, 0), 0);  // the time-out
        const int32_t after = access.WriteParamValue(nullptr, 1, 1.0f, 0);
        access.ReadParamValues(nullptr, 1, nullptr, 1, 2, &value);
        EXPECT_EQ(inner.sent, c.expectSent) << c.stopAtTimeout;
        // The write after the timeout succeeds only when it is forwarded.
        EXPECT_EQ(after > 0, !c.stopAtTimeout);
        EXPECT_TRUE(access.TimedOut());
        EXPECT_FALSE(access.Refused());
    }
}

TEST(OperationAccessTest, ExceptionRepliesDoNotStopIt) {
    ScriptedAccess inner;
    inner.codes = {2, kResultCrc, kResultOk};  // exception code 2, a damaged reply
    Context context;
    OperationAccess access(inner, context, true);
    float value = 0;
    EXPECT_EQ(access.ReadParamValues(nullptr, 1, nullptr, 1, 2, &value), nullptr);
    EXPECT_EQ(access.ReadParamValues(nullptr, 1, nullptr, 1, 2, &value), nullptr);
    EXPECT_NE(access.ReadParamValues(nullptr, 1, nullptr, 1, 2, &value), nullptr);
    // All three reach the inner access: an exception reply or a bad CRC does not stop it.
    EXPECT_EQ(inner.sent, 3);
    EXPECT_FALSE(access.TimedOut());
}

}  // namespace
}  // namespace tarvo
