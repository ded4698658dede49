#pragma once
// Reading the connected module for a file or a report, off the window's
// thread: what it found is handed to the window's thread whole.
#include <cstdint>
#include <string>
#include <vector>

#include "module/BusLine.h"
#include "module/ConfigSnapshot.h"
#include "module/LiveValues.h"
#include "module/ReadFailure.h"

namespace tarvo {

struct ConfigReadResult {
    int32_t code = kConfigOk;
    ReadFailure failure;
    ConfigSnapshot module;
    std::vector<LiveValue> live;
};

// The module's configuration and, with `live`, its live values. No stop at
// the first time-out: a module may let a run read time out and still answer
// one-value reads. A silent module still costs only two time-outs (the run,
// then its first value).
void ReadModuleConfig(const ModuleLink& link, const ModuleInfo& info, const BusLine& line,
                      RunReadMemory* memory, bool live, IOperationContext& context,
                      ConfigReadResult* result);

}  // namespace tarvo
