/*
 * Reads the module's configuration snapshot into `result` and, only when that read succeeded and
 * `live` is set, its live values as well.
 */
#include "ConfigRead.h"

namespace tarvo {

void ReadModuleConfig(const ModuleLink& link, const ModuleInfo& info, const BusLine& line,
                      const SnapshotOptions& options, bool live, IOperationContext& context,
                      ConfigReadResult* result) {
    result->code =
        ReadConfigSnapshot(link, info, line, options, context, &result->module, &result->failure);
    // When the snapshot read fails, `live` stays empty and the snapshot's code and failure are
    // what the caller sees.
    if (result->code == kConfigOk && live) {
        result->code = ReadLiveValues(link, info.channelCount, info.decimals.data(), &result->live,
                                      &result->failure);
    }
}

}  // namespace tarvo
