#pragma once
// Reading a module's configuration: every parameter of every page the current
// access level admits, for the channels the module has, with its status. The
// caller pauses polling around it.

#include <cstdint>
#include <string>

#include "module/BlockRead.h"
#include "module/ConfigTypes.h"
#include "module/ModuleConnection.h"
#include "module/OperationContext.h"

namespace tarvo {

struct SnapshotOptions {
    ReadMode mode = ReadMode::Runs;
    // Runs the module refused earlier in the session; may be null (then
    // nothing is remembered beyond this call).
    RunReadMemory* memory = nullptr;
};

// Queries the status of every row within the access level of every page
// group (PageGroups), stores the status bytes in the parameter index as a page
// fill does, then reads the value of every row the module has. A page whose
// status word lacks bit 20 or 21 is one the module does not have: it is left
// out. `snapshot` gets the module and line facts, the access level, the time
// and the parameters in page and row order.
// kConfigOk; kConfigNothingToRead when the access level admits no row;
// kConfigReadFailed when a transaction failed or a value is no number (the
// snapshot is then incomplete and must not be saved); kConfigCancelled.
// `failure` (may be null) says why it failed.
int32_t ReadConfigSnapshot(const ModuleLink& link, const ModuleInfo& module, const BusLine& line,
                           const SnapshotOptions& options, IOperationContext& context,
                           ConfigSnapshot* snapshot, ReadFailure* failure);

// The tool's version, as written into saved files.
std::string ToolVersion();
// Now, ISO 8601 with the local offset ("2026-12-13T03:30:00+08:00").
std::string NowIsoWithOffset();

}  // namespace tarvo
