#pragma once
// Reading named parameters of a module as the pages show them: each row's
// status first (stored in the catalogue index in view, so a value's text
// shows the decimals the module reports), then the access code into the key
// register (the status queries left the status query key there), then each
// value. A bus loop runs it per module inside that module's ParamIndexScope.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "module/ConfigTypes.h"
#include "module/OperationContext.h"

namespace tarvo {

constexpr int32_t kParamsRead = 1;
constexpr int32_t kParamReadNoSuchRow = -1;     // the status answer was no valid status word
constexpr int32_t kParamReadStatusFailed = -2;  // a status query's transaction failed
constexpr int32_t kParamReadKeyFailed = -3;     // the access code write failed
constexpr int32_t kParamReadValueFailed = -4;   // a value's read failed
constexpr int32_t kParamReadCancelled = -5;

struct ParamReadOutcome {
    int32_t result = 0;
    // The index into the addresses of the row that failed (kParamReadNoSuchRow,
    // kParamReadStatusFailed, kParamReadValueFailed).
    size_t failedAt = 0;
    // The values read, in the order of the addresses; all of them for
    // kParamsRead, those before `failedAt` otherwise.
    std::vector<float> values;
};

// Queries and stores the status of each parameter at `addresses`, in order,
// stopping at the first that fails: kParamsRead, kParamReadNoSuchRow or
// kParamReadStatusFailed with `failedAt` set.
int32_t QueryParamStatuses(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                           const std::vector<int32_t>& addresses, size_t* failedAt);

// The statuses, the key, then the value of each parameter at `addresses`
// (reporting ProgressStep::ReadingParam before each). `statusesStored`, when
// given, is called once the statuses are in the index, before any value is
// read (a recorder then decodes the values by the decimals they give). A
// transaction that fails once the context is cancelled, or a cancel between
// two of them, ends it as kParamReadCancelled.
ParamReadOutcome ReadParams(const ModuleLink& link, const std::vector<int32_t>& addresses,
                            IOperationContext& context,
                            const std::function<void()>& statusesStored = {});

}  // namespace tarvo
