/*
 * Reads the module's configuration snapshot in run mode, keeping refused runs in `memory`, then
 * its live values when asked.
 */
#include "ConfigReadWork.h"

namespace tarvo {

void ReadModuleConfig(const ModuleLink& link, const ModuleInfo& info, const BusLine& line,
                      RunReadMemory* memory, bool live, IOperationContext& context,
                      ConfigReadResult* result) {
    result->code = ReadConfigSnapshot(link, info, line, {ReadMode::Runs, memory}, context,
                                      &result->module, &result->failure);
    // Live values are read only after a good snapshot; if that read fails, its code replaces the
    // snapshot's ok code.
    if (result->code == kConfigOk && live) {
        result->code = ReadLiveValues(link, info.channelCount, info.decimals.data(), &result->live,
                                      &result->failure);
    }
}

}  // namespace tarvo
