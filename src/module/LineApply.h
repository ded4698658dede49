#pragma once
// One configuration file onto several modules of a line, and the check of
// several modules against a file ("golden" file), module after module. Each
// module is worked on with its own catalogue index in view. A module the file
// does not fit (another model or catalogue) is skipped before anything is
// sent to it; a module that stops answering half way is left incomplete with
// the parameters that were not read back, and the others go on. Nothing
// counts as written that was not read back. Used alike by the window and the
// command line.

#include <cstdint>
#include <string>
#include <vector>

#include "modbus/ModbusMaster.h"
#include "module/BusLine.h"
#include "module/BusModule.h"
#include "module/ConfigCompare.h"
#include "module/ConfigRestore.h"
#include "module/OperationContext.h"
#include "module/ReadFailure.h"

namespace tarvo {

// What became of one module.
enum class LineModuleResult {
    Confirmed,   // apply: every planned write read back equal; check: no difference
    Differs,     // check: the module differs from the file
    Skipped,     // the file does not fit the module (refusal): nothing sent
    Incomplete,  // apply: a write or read-back failed, or the module fell silent
    Unread,      // the module could not be identified or read: nothing written
    Cancelled,   // the user stopped the run before or during this module
};

struct LineApplyOptions {
    RestoreOptions restore;
    // The rows that cut the link (address, rate, parity, stop bits) would put
    // every module at the file's one address: left out unless asked for.
    bool includeLineRows = false;
    int32_t accessCode = 0;
    SnapshotOptions read;
};

struct LineModuleOutcome {
    uint8_t address = 0;
    ModuleInfo info;  // as identified now (channelCount 0 when it was not)
    LineModuleResult result = LineModuleResult::Unread;
    // ConnectModule's result: why a module is Unread when it could not be
    // identified (kConnectReadError, kConnectWrongModel...).
    int32_t connected = 0;
    RestoreRefusal refusal;                // Skipped
    std::vector<RestoreWarning> warnings;  // applied despite: another firmware of the catalogue
    ReadFailure failure;                   // Unread, Incomplete: the transaction that failed
    RestoreReport report;                  // apply: one item per planned write
    // apply: the communication rows that differ but were left out (not
    // includeLineRows); they are no part of `report`.
    std::vector<RestoreWrite> lineRowsLeftOut;
    std::vector<ConfigDifference> differences;  // check, and apply's leftovers (unapplied)
    std::string startedAt;                      // NowIsoWithOffset
    std::string endedAt;

    // Items of `report` not read back equal (pending, sent, failed...).
    std::vector<ConfigParam> Unconfirmed() const;
    // Items of `report` whose write the module answered (read back or not).
    int Written() const;
    // Items of `report` read back equal.
    int Confirmed() const;
};

// The rows an apply to several modules leaves out unless asked for: those
// that cut the link (ParamCutsLink) and 通讯协议--PRO, after which the module
// no longer speaks what the tool sends.
bool IsLineRow(int32_t address);

// Per-module progress for the fronts: module `index` of `count` at
// `address`, and within it the step reported by the restore or read.
class ILineProgress {
  public:
    virtual ~ILineProgress() = default;
    virtual void ModuleBegins(int index, int count, uint8_t address) = 0;
    virtual void ModuleEnds(const LineModuleOutcome& outcome) = 0;
};

// Applies `file` (a checked file) to the modules at `addresses`, in turn,
// through `master` (port open on `line`, polling stopped). Each module is
// identified again before anything is written to it. Once the context is
// cancelled the module under way ends before its next parameter and the
// rest are Cancelled with nothing sent. One outcome per address, in order.
std::vector<LineModuleOutcome> ApplyFileToModules(
    TModbusMaster& master, ICaller* caller, const BusLine& line,
    const std::vector<uint8_t>& addresses, const ConfigSnapshot& file,
    const LineApplyOptions& options, IOperationContext& context, ILineProgress* progress);

// Compares every module at `addresses` with `file`; the address row (it
// differs by design) is left out. Result Confirmed or Differs per module, or
// Skipped / Unread / Cancelled.
std::vector<LineModuleOutcome> CheckModulesAgainstFile(
    TModbusMaster& master, ICaller* caller, const BusLine& line,
    const std::vector<uint8_t>& addresses, const ConfigSnapshot& file,
    const LineApplyOptions& options, IOperationContext& context, ILineProgress* progress);

}  // namespace tarvo
