#include "ParamWriteVerify.h"

#include "BlockRead.h"
#include "ParamTransfer.h"
#include "ValueConversion.h"
#include "modbus/Modbus.h"

namespace tarvo {
namespace {

// The negative result of a write is the negated result code; -1 means the
// master's lock was not obtained, which the user sees as no answer.
std::string WriteErrorText(int32_t written) {
    return TransactionErrorText(written == -1 ? 16 : -written);
}

}  // namespace

WriteOutcome WriteParamVerified(const ModuleLink& link, int32_t address, float value,
                                bool verify) {
    WriteOutcome outcome;
    const int32_t key = WriteKey(link.access, link.caller, link.slave, link.accessCode);
    if (key < 0) {
        outcome.result = kWriteKeyFailed;
        outcome.error = WriteErrorText(key);
        return outcome;
    }
    const int32_t written = WriteParam(link.access, link.caller, link.slave, address, value);
    if (written == -kResultCancelledUnanswered) {
        outcome.result = kWriteSentUnconfirmed;
        return outcome;
    }
    if (written < 0) {
        outcome.result = kWriteValueFailed;
        outcome.error = WriteErrorText(written);
        return outcome;
    }
    if (!verify) {
        outcome.result = kWriteUnverified;
        return outcome;
    }
    int32_t result = 0;
    float read = 0.0f;
    if (!link.access.ReadParamValues(link.caller, link.slave, &result, 1, ParamRegister(address),
                                     &read)) {
        // The module answered the write: a cancel now leaves it written.
        if (IsCancelResult(result)) {
            outcome.result = kWriteNotReadBack;
            return outcome;
        }
        outcome.result = kWriteReadBackFailed;
        outcome.error = "回读失败，" + TransactionErrorText(result == 0 ? 16 : result);
        return outcome;
    }
    outcome.readBack = read;
    if (read != value) {
        outcome.result = kWriteMismatch;
        outcome.error = "回读值" + ShortestFloatText(read) + "与写入值" + ShortestFloatText(value) +
                        "不同";
        return outcome;
    }
    outcome.result = kWriteVerified;
    return outcome;
}

}  // namespace tarvo
