/*
 * Reads a list of parameters in three phases: it queries and stores every status, writes the
 * access code to the key register, then reads each value in order. QueryParamStatuses stops at the
 * first row that fails. ReadParams sends every exit through one lambda, so any failure that comes
 * with a cancel is reported as the cancel, and failedAt tells the caller which address stopped it.
 */
#include "ParamRead.h"

#include "ParamStatus.h"
#include "ParamTransfer.h"
#include "module/OperationProgress.h"

namespace tarvo {

int32_t QueryParamStatuses(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                           const std::vector<int32_t>& addresses, size_t* failedAt) {
    for (size_t i = 0; i < addresses.size(); ++i) {
        const int32_t queried = QueryAndStoreParamStatus(access, caller, slave, addresses[i]);
        // QueryAndStoreParamStatus gives 0 for an answer that is no valid status word and -1 for a
        // failed transaction; these map to the two error codes.
        if (queried == 1) continue;
        if (failedAt != nullptr) *failedAt = i;
        return queried == 0 ? kParamReadNoSuchRow : kParamReadStatusFailed;
    }
    return kParamsRead;
}

ParamReadOutcome ReadParams(const ModuleLink& link, const std::vector<int32_t>& addresses,
                            IOperationContext& context,
                            const std::function<void()>& statusesStored) {
    ParamReadOutcome outcome;
    const auto ended = [&](int32_t result) {
        // A failure the cancel caused is the cancel.
        outcome.result =
            result != kParamsRead && context.Cancelled() ? kParamReadCancelled : result;
        return outcome;
    };
    // failedAt is written only on a failure, so after success it keeps its initial 0.
    const int32_t statuses =
        QueryParamStatuses(link.access, link.caller, link.slave, addresses, &outcome.failedAt);
    if (statuses != kParamsRead) return ended(statuses);
    if (statusesStored) statusesStored();
    // Any negative result becomes kParamReadKeyFailed; failedAt is not touched here and stays 0.
    if (WriteKey(link.access, link.caller, link.slave, link.accessCode) < 0)
        return ended(kParamReadKeyFailed);
    for (size_t i = 0; i < addresses.size(); ++i) {
        if (context.Cancelled()) return ended(kParamReadCancelled);
        context.Report(
            OperationProgress(ProgressStep::ReadingParam, int(i + 1), int(addresses.size())));
        float value = 0.0f;
        if (ReadParam(link.access, link.caller, link.slave, addresses[i], &value) < 0) {
            outcome.failedAt = i;
            return ended(kParamReadValueFailed);
        }
        // values grows only after a successful read, so after a value failure it holds exactly the
        // `failedAt` values read before it.
        outcome.values.push_back(value);
    }
    return ended(kParamsRead);
}

}  // namespace tarvo
