#include "ConfigReadWork.h"

namespace tarvo {

void ReadModuleConfig(const ModuleLink& link, const ModuleInfo& info, const ConfigLine& line,
                      RunReadMemory* memory, bool live, IOperationContext& context,
                      ConfigReadResult* result) {
    result->code = ReadConfigSnapshot(link, info, line, {ReadMode::Runs, memory}, context,
                                      &result->module, &result->error);
    if (result->code == kConfigOk && live) {
        result->code = ReadLiveValues(link, info.channelCount, info.decimals.data(), &result->live,
                                      &result->error);
    }
}

}  // namespace tarvo
