#include "ParamWriteVerify.h"

#include "ParamTransfer.h"
#include "ValueConversion.h"
#include "modbus/Modbus.h"

namespace tarvo {
namespace {

// The negative result of a write is the negated result code; -1 means the
// master's lock was not obtained, which the user sees as no answer.
int32_t WriteResultCode(int32_t written) {
    return written == -1 ? kResultTimeout : -written;
}

WriteOutcome Ended(WriteOutcome outcome, int32_t result, int32_t lineResult = 0) {
    outcome.result = result;
    outcome.lineResult = lineResult;
    return outcome;
}

}  // namespace

WriteOutcome WriteParamVerified(const ModuleLink& link, int32_t address, float value, bool verify,
                                bool writeKey) {
    WriteOutcome outcome;
    outcome.value = value;
    const int32_t key =
        writeKey ? WriteKey(link.access, link.caller, link.slave, link.accessCode) : 1;
    if (key < 0) {
        // The key is not the value: a cancel of either of its ends writes nothing.
        if (IsCancelResult(WriteResultCode(key))) return Ended(outcome, kWriteCancelled);
        return Ended(outcome, kWriteKeyFailed, WriteResultCode(key));
    }
    const int32_t written = WriteParam(link.access, link.caller, link.slave, address, value);
    if (written == -kResultCancelledUnanswered) return Ended(outcome, kWriteSentUnconfirmed);
    if (written == -kResultCancelled) return Ended(outcome, kWriteCancelled);
    if (written < 0) return Ended(outcome, kWriteValueFailed, WriteResultCode(written));
    if (!verify) return Ended(outcome, kWriteUnverified);
    int32_t result = 0;
    float read = 0.0f;
    if (!link.access.ReadParamValues(link.caller, link.slave, &result, 1, ParamRegister(address),
                                     &read)) {
        // The module answered the write: a cancel now leaves it written.
        if (IsCancelResult(result)) return Ended(outcome, kWriteNotReadBack);
        return Ended(outcome, kWriteReadBackFailed, result == 0 ? kResultTimeout : result);
    }
    outcome.readBack = read;
    return Ended(outcome, read == value ? kWriteVerified : kWriteMismatch);
}

}  // namespace tarvo
