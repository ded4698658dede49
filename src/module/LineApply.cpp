/*
 * Applies one configuration file to each module address in turn, or checks each module against it.
 * EachModule walks the addresses and reports progress. Once the context is cancelled or the master
 * aborted, it marks the rest Cancelled. OneModule connects and identifies a module inside its own
 * ParamIndexScope, sets the access code and a fresh RunReadMemory, then runs the chosen work
 * function. ApplyToModule prepares a restore plan, may strip the line rows, notes the values it
 * cannot apply and then executes the plan. CheckModule reads a snapshot and keeps the differences
 * other than the address row.
 */
#include "LineApply.h"

#include <algorithm>

#include "module/AssignAddress.h"
#include "module/ConfigSnapshot.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

// 通讯协议--PRO (both catalogues): another protocol and the module no longer
// answers Modbus RTU.
constexpr int32_t kProtocolRow = 21;

using ModuleWork = LineModuleResult (*)(const ModuleLink& link, const BusModule& module,
                                        const BusLine& line, const ConfigSnapshot& file,
                                        const LineApplyOptions& options, IOperationContext& context,
                                        LineModuleOutcome* out);

// A failure of kind Line carrying only the transaction's result code.
ReadFailure LineFailure(int32_t lineResult) {
    ReadFailure failure;
    failure.kind = ReadFailureKind::Line;
    failure.lineResult = lineResult;
    return failure;
}

// A read that ended short: the cancel, or why it failed.
LineModuleResult ReadEnded(int32_t result, const ReadFailure& failure, LineModuleOutcome* out) {
    // A cancel wins over a failure, so a cancelled read leaves out->failure untouched.
    if (result == kConfigCancelled) return LineModuleResult::Cancelled;
    out->failure = failure;
    return LineModuleResult::Unread;
}

// The file's values the plan could not write although it was to (out of
// range, above the access level, a row the module lacks), as differences.
std::vector<ConfigDifference> Unapplied(const RestorePlan& plan) {
    std::vector<ConfigDifference> left;
    for (const RestoreSkip& skip : plan.skipped) {
        // Skips that leave no file value unapplied are dropped, as SkipLeavesValueUnapplied
        // decides.
        if (!SkipLeavesValueUnapplied(skip.reason)) continue;
        ConfigDifference d;
        d.group = skip.param.group;
        d.name = skip.param.name;
        d.address = skip.param.address;
        // The module side counts as present unless the row could not be read or the module lacks
        // it. AboveLevel keeps it present but marks it unreadable.
        d.inLeft =
            skip.reason.kind != SkipKind::NotReadable && skip.reason.kind != SkipKind::NotInModule;
        // The file side is always present, since each skip comes from a file value.
        d.inRight = true;
        d.leftUnreadable = skip.reason.kind == SkipKind::AboveLevel;
        d.leftText = skip.moduleText;
        d.rightText = skip.param.text;
        left.push_back(d);
    }
    return left;
}

LineModuleResult ApplyToModule(const ModuleLink& link, const BusModule& module, const BusLine& line,
                               const ConfigSnapshot& file, const LineApplyOptions& options,
                               IOperationContext& context, LineModuleOutcome* out) {
    RestorePlan plan;
    ReadFailure failure;
    const int32_t prepared = PrepareRestore(link, module.info, line, file, options.restore,
                                            options.read, context, &plan, &failure);
    // A refusal means the file does not fit the module: the outcome is Skipped, the refusal is
    // recorded and nothing is written.
    if (prepared == kConfigRefused) {
        out->refusal = plan.refusal;
        return LineModuleResult::Skipped;
    }
    // Any other result short of OK is a cancel or a read failure.
    if (prepared != kConfigOk) return ReadEnded(prepared, failure, out);
    out->warnings = plan.warnings;
    if (!options.includeLineRows) {
        const auto lineRow = [](const RestoreWrite& w) { return IsLineRow(w.param.address); };
        // Line rows are copied into lineRowsLeftOut before remove_if runs. Doing it the other way
        // round would copy from the shuffled tail that remove_if leaves behind.
        std::copy_if(plan.writes.begin(), plan.writes.end(),
                     std::back_inserter(out->lineRowsLeftOut), lineRow);
        plan.writes.erase(std::remove_if(plan.writes.begin(), plan.writes.end(), lineRow),
                          plan.writes.end());
        // Cleared because no line row remains among the writes.
        plan.lineChanges = false;
    }
    // Taken from the plan's skips before execution, so it does not depend on how the writes go.
    out->differences = Unapplied(plan);
    out->report = ExecuteRestore(link, plan, context);
    if (out->report.result == kConfigCancelled) return LineModuleResult::Cancelled;
    if (out->report.result != kConfigOk) {
        // Each failed item overwrites out->failure, so the last failed item's line result is the
        // one kept.
        for (const RestoreItem& item : out->report.items)
            if (item.state == WriteState::Failed)
                out->failure = LineFailure(item.outcome.lineResult);
        return LineModuleResult::Incomplete;
    }
    // A row that cuts the link is written without a read-back: not confirmed.
    return out->Unconfirmed().empty() ? LineModuleResult::Confirmed : LineModuleResult::Incomplete;
}

LineModuleResult CheckModule(const ModuleLink& link, const BusModule& module, const BusLine& line,
                             const ConfigSnapshot& file, const LineApplyOptions& options,
                             IOperationContext& context, LineModuleOutcome* out) {
    // The refusal needs no traffic, so a module the file does not fit is skipped before any read.
    out->refusal = RestoreRefusalOf(file, module.info);
    if (out->refusal.kind != RefusalKind::None) return LineModuleResult::Skipped;
    ConfigSnapshot now;
    ReadFailure failure;
    const int32_t read =
        ReadConfigSnapshot(link, module.info, line, options.read, context, &now, &failure);
    if (read != kConfigOk) return ReadEnded(read, failure, out);
    // Every module of a line has an address of its own: that row differs by design.
    for (ConfigDifference& d : CompareModuleWithFile(now, file))
        if (d.address != kAddressParam) out->differences.push_back(std::move(d));
    // Confirmed only when no difference other than the address row remains.
    return out->differences.empty() ? LineModuleResult::Confirmed : LineModuleResult::Differs;
}

// One module's turn: identified into a module of its own, with its own
// catalogue index in view and the access code in force, then `work`.
LineModuleOutcome OneModule(TModbusMaster& master, ICaller* caller, const BusLine& line,
                            uint8_t address, const ConfigSnapshot& file,
                            const LineApplyOptions& options, IOperationContext& context,
                            ModuleWork work) {
    LineModuleOutcome out;
    out.address = address;
    out.startedAt = NowIsoWithOffset();
    BusModule module;
    // Created before ConnectModule and kept until the function returns, so the module's own
    // catalogue index is in view for identification and for the work.
    ParamIndexScope scope(module.catalogue);
    out.connected = ConnectModule(master, caller, address, context, &module.info);
    out.info = module.info;
    // A cancel during the connect makes the outcome Cancelled, even when the connect itself
    // succeeded.
    if (context.Cancelled() || out.connected == kConnectCancelled) {
        out.result = LineModuleResult::Cancelled;
    } else if (out.connected != kConnectOk) {
        out.result = LineModuleResult::Unread;
        // Only a read error carries the master's line result; other connect failures are explained
        // by out.connected alone.
        if (out.connected == kConnectReadError) out.failure = LineFailure(master.Result());
    } else {
        // Set only after a successful connect and before the work, so every module's writes use
        // the run's access code.
        ParamSetAccessCode(options.accessCode);
        // Runs a module refused are its own: none carried to the next.
        RunReadMemory memory;
        // A copy of the options points at this turn's RunReadMemory, which ends with this call;
        // the caller's options stay unchanged.
        LineApplyOptions own = options;
        own.read.memory = &memory;
        const ModuleLink link{master, caller, address, options.accessCode};
        // The work fills `out` through the pointer and returns the result.
        out.result = work(link, module, line, file, own, context, &out);
    }
    out.endedAt = NowIsoWithOffset();
    return out;
}

std::vector<LineModuleOutcome> EachModule(TModbusMaster& master, ICaller* caller,
                                          const BusLine& line,
                                          const std::vector<uint8_t>& addresses,
                                          const ConfigSnapshot& file,
                                          const LineApplyOptions& options,
                                          IOperationContext& context, ILineProgress* progress,
                                          ModuleWork work) {
    std::vector<LineModuleOutcome> outcomes;
    const int count = static_cast<int>(addresses.size());
    for (int i = 0; i < count; ++i) {
        LineModuleOutcome out;
        // Checked before each module. Once cancelled or aborted, each remaining address gets a
        // Cancelled outcome holding only its address, with no ModuleBegins but still a ModuleEnds.
        if (context.Cancelled() || master.Aborted()) {
            // Nothing is sent to a module after the cancel.
            out.address = addresses[i];
            out.result = LineModuleResult::Cancelled;
        } else {
            if (progress) progress->ModuleBegins(i, count, addresses[i]);
            out = OneModule(master, caller, line, addresses[i], file, options, context, work);
        }
        if (progress) progress->ModuleEnds(out);
        outcomes.push_back(std::move(out));
    }
    return outcomes;
}

}  // namespace

bool IsLineRow(int32_t address) {
    return ParamCutsLink(address) || address == kProtocolRow;
}

std::vector<ConfigParam> LineModuleOutcome::Unconfirmed() const {
    std::vector<ConfigParam> params;
    for (const RestoreItem& item : report.items)
        if (item.state != WriteState::Verified) params.push_back(item.param);
    return params;
}

int LineModuleOutcome::Written() const {
    return static_cast<int>(
        std::count_if(report.items.begin(), report.items.end(), [](const RestoreItem& i) {
            // A write the module took whose read-back failed or differed is
            // written too, though not confirmed.
            return WriteTookEffect(i.outcome) || i.outcome.result == kWriteReadBackFailed ||
                   i.outcome.result == kWriteMismatch;
        }));
}

int LineModuleOutcome::Confirmed() const {
    // Confirmed counts the same items that Unconfirmed leaves out.
    return report.Count(WriteState::Verified);
}

std::vector<LineModuleOutcome> ApplyFileToModules(
    TModbusMaster& master, ICaller* caller, const BusLine& line,
    const std::vector<uint8_t>& addresses, const ConfigSnapshot& file,
    const LineApplyOptions& options, IOperationContext& context, ILineProgress* progress) {
    // Both entry points share EachModule and differ only in the work function they pass.
    return EachModule(master, caller, line, addresses, file, options, context, progress,
                      ApplyToModule);
}

std::vector<LineModuleOutcome> CheckModulesAgainstFile(
    TModbusMaster& master, ICaller* caller, const BusLine& line,
    const std::vector<uint8_t>& addresses, const ConfigSnapshot& file,
    const LineApplyOptions& options, IOperationContext& context, ILineProgress* progress) {
    return EachModule(master, caller, line, addresses, file, options, context, progress,
                      CheckModule);
}

}  // namespace tarvo
