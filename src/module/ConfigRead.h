#pragma once
// Reading a module for a file or for the commissioning report, as one
// operation both fronts run: its configuration as a file saves it and, for
// the report, a snapshot of its live values. What it found comes back whole
// (the window hands it to its own thread).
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

// The module's configuration and, with `live` (the report's inputs), its
// live values. No stop at the first time-out: a module may let a run read
// time out and still answer one-value reads. A silent module still costs
// only two time-outs (the run, then its first value).
void ReadModuleConfig(const ModuleLink& link, const ModuleInfo& info, const BusLine& line,
                      const SnapshotOptions& options, bool live, IOperationContext& context,
                      ConfigReadResult* result);

}  // namespace tarvo
