/*
 * Plans and carries out a restore of a configuration file onto a module. PlanRestore compares each
 * file parameter with the module's freshly read snapshot. Parameters with equal values are dropped
 * without a trace. The others are either skipped with a reason from SkipReasonOf or queued as
 * writes. Rows that cut the link are collected apart and appended last in kLinkRowsInOrder order,
 * and the line settings they will produce are worked out. PrepareRestore runs the refusal check,
 * the read and the planning as one call. ExecuteRestore then sends the planned writes in order and
 * stops at the first write that does not end cleanly.
 */
#include "ConfigRestore.h"

#include <algorithm>
#include <cstring>

#include "CatalogueLookup.h"
#include "ConfigValueRange.h"
#include "LineRows.h"
#include "OperationProgress.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

// Written in this order, the slave address last: until then the module still
// answers at the address the tool is sending to.
constexpr int32_t kLinkRowsInOrder[] = {kStopBitsRow, kParityRow, kBaudRateRow, kSlaveAddressRow};
// The flag of a command or feature switch (attribute bits 0-7).
constexpr uint32_t kAttrSwitch = 0x04;
constexpr char kBackupGroupName[] = "备份";

// Judged by the page's source name: the name shown follows the language.
bool IsBackupCommand(uint8_t group, uint8_t row) {
    // The buffer is zeroed and one byte longer than the size handed over, so strcmp finds a
    // terminator even when the name fills that size.
    char name[kTextSize + 1] = {};
    ParamGroupSourceName(group, name, kTextSize);
    return std::strcmp(name, kBackupGroupName) == 0 &&
           (ParamRowAttributes(group, row) & kAttrSwitch) != 0;
}

// Why a parameter of the file is not written; false when it is. `module`:
// the module's value read now, null when it could not be read.
bool SkipReasonOf(const ConfigParam& file, const ConfigParam* module, const RestoreOptions& options,
                  SkipReason* reason) {
    uint8_t row = 0;
    // A group of 0 means the parameter index has no such address; `row` is only meaningful
    // otherwise.
    const uint8_t group = ParamFindAddress(file.address, &row);
    const auto skip = [&](SkipKind kind) {
        reason->kind = kind;
        return true;
    };
    // The checks run in a fixed order and the first match gives the reason. For example, a row
    // that is both hidden and read-only is reported as Hidden.
    if (group == 0) return skip(SkipKind::NotInModule);
    if ((module && module->hidden) || file.hidden) return skip(SkipKind::Hidden);
    if ((module && module->readOnly) || file.readOnly) return skip(SkipKind::ReadOnly);
    if (IsBackupCommand(group, row)) return skip(SkipKind::BackupCommand);
    if (CaliChannelOfAddress(file.address) >= 0 && !options.includeCalibration)
        return skip(SkipKind::Calibration);
    if (ParamRowLevel(group, row) > ParamAccessLevel()) return skip(SkipKind::AboveLevel);
    // This comes after the catalogue checks, so a row the module lacks but that is also hidden or
    // above the level is reported under those reasons. A false return therefore implies `module`
    // is not null.
    if (module == nullptr) return skip(SkipKind::NotReadable);
    // A module may hold a value outside its range (so a file may carry one),
    // but none is ever sent.
    if (const ParamDescriptor* descriptor = ParamRowDescriptor(group, row)) {
        reason->range = ValueOutsideRange(file, *descriptor);
        if (reason->range.kind != RangeKind::Within) return skip(SkipKind::OutOfRange);
    }
    return false;
}

// The file's parameter as the fronts show it: named by the catalogue in the
// language in force, not by the words the file was saved with.
ConfigParam Named(const ConfigParam& param, int32_t firmware) {
    // Only the group and row names are replaced; address, value, kind and flags stay as the file
    // gave them.
    ConfigParam named = param;
    CatalogueNames(firmware, param.address, &named.group, &named.name);
    return named;
}

void ApplyLineChange(const ConfigParam& param, BusLine* line, uint8_t* address) {
    // The link rows carry option numbers, so the double is truncated. For example, a baud value of
    // 3.0 picks kBaudRateOptions[3]. An option outside a table leaves that setting as it was. The
    // address and stop bits are taken as the number itself.
    const int32_t option = static_cast<int32_t>(param.value);
    switch (param.address) {
        case kSlaveAddressRow:
            *address = static_cast<uint8_t>(option);
            break;
        case kBaudRateRow:
            if (option >= 0 && option < int32_t(kBaudRateOptions.size()))
                line->format.baudRate = kBaudRateOptions[size_t(option)];
            break;
        case kParityRow:
            if (option >= 0 && option < int32_t(kParityOptions.size()))
                line->format.parity = kParityOptions[size_t(option)];
            break;
        case kStopBitsRow:
            line->format.stopBits = static_cast<uint8_t>(option);
            break;
        default:
            break;
    }
}

}  // namespace

bool ParamCutsLink(int32_t address) {
    return std::find(std::begin(kLinkRowsInOrder), std::end(kLinkRowsInOrder), address) !=
           std::end(kLinkRowsInOrder);
}

RestoreRefusal RestoreRefusalOf(const ConfigSnapshot& file, const ModuleInfo& info) {
    RestoreRefusal refusal;
    // The identities and firmwares are filled even when the file is accepted, so the fronts can
    // show them.
    refusal.fileIdentity = file.identity;
    refusal.moduleIdentity = IdentityText(info);
    refusal.fileFirmware = file.firmware;
    refusal.moduleFirmware = info.firmware;
    // The model is compared first, so a file that differs in both model and catalogue is reported
    // as OtherModel. For example, "KVT742-136" and "KVT742-134" are the same model. The catalogue
    // comes from the firmware alone.
    if (ModelOfIdentity(file.identity) != ModelOfIdentity(refusal.moduleIdentity))
        refusal.kind = RefusalKind::OtherModel;
    else if (file.catalogue != CatalogueName(info.firmware))
        refusal.kind = RefusalKind::OtherCatalogue;
    return refusal;
}

RestorePlan PlanRestore(const ConfigSnapshot& file, const ConfigSnapshot& module,
                        const ModuleInfo& info, const RestoreOptions& options) {
    RestorePlan plan;
    plan.refusal = RestoreRefusalOf(file, info);
    // A refused plan carries only its refusal: no warnings, writes or skips.
    if (plan.Refused()) return plan;
    if (file.firmware != info.firmware)
        plan.warnings.push_back({WarningKind::OtherFirmware, file.firmware, info.firmware});
    if (file.channelCount != info.channelCount) {
        plan.warnings.push_back(
            {WarningKind::OtherChannelCount, file.channelCount, info.channelCount});
    }

    std::vector<RestoreWrite> linkWrites;
    for (const ConfigParam& given : file.params) {
        const ConfigParam wanted = Named(given, file.firmware);
        const ConfigParam* now = module.Find(wanted.address);
        // The comparison is on the float sent on the line, so a file value and a module value that
        // round to the same float are not written and not listed as skipped.
        if (now != nullptr && ConfigParamWireValue(wanted) == ConfigParamWireValue(*now)) continue;
        // SkipReasonOf returns false only when `now` is not null, so `now->text` below always has
        // a parameter to read.
        if (SkipReason reason; SkipReasonOf(wanted, now, options, &reason)) {
            plan.skipped.push_back({wanted, now ? now->text : std::string(), reason});
            continue;
        }
        RestoreWrite write{wanted, now->text, ParamCutsLink(wanted.address)};
        (write.cutsLink ? linkWrites : plan.writes).push_back(write);
    }

    // Starts from the line and address the module was read on; each queued link write then updates
    // them.
    plan.newLine = module.line;
    plan.newAddress = module.address;
    // The outer loop over kLinkRowsInOrder fixes the send order of the link rows whatever order
    // the file lists them in, so the slave address always goes last.
    for (int32_t address : kLinkRowsInOrder) {
        for (const RestoreWrite& write : linkWrites) {
            if (write.param.address != address) continue;
            plan.writes.push_back(write);
            ApplyLineChange(write.param, &plan.newLine, &plan.newAddress);
            // Only differing, unskipped link rows reach here, so lineChanges means the line
            // settings really change.
            plan.lineChanges = true;
        }
    }
    return plan;
}

int32_t PrepareRestore(const ModuleLink& link, const ModuleInfo& info, const BusLine& line,
                       const ConfigSnapshot& file, const RestoreOptions& options,
                       const SnapshotOptions& read, IOperationContext& context, RestorePlan* plan,
                       ReadFailure* failure) {
    *plan = RestorePlan{};
    // The refusal is decided from the file and `info` alone, before any transaction, so a foreign
    // file causes no traffic.
    plan->refusal = RestoreRefusalOf(file, info);
    if (plan->Refused()) return kConfigRefused;
    ConfigSnapshot module;
    const int32_t result = ReadConfigSnapshot(link, info, line, read, context, &module, failure);
    if (result != kConfigOk) return result;
    *plan = PlanRestore(file, module, info, options);
    return kConfigOk;
}

// The four skips that are by design return false; the other four fall through to true.
bool SkipLeavesValueUnapplied(const SkipReason& reason) {
    switch (reason.kind) {
        case SkipKind::Hidden:
        case SkipKind::ReadOnly:
        case SkipKind::BackupCommand:
        case SkipKind::Calibration:
            return false;
        case SkipKind::NotReadable:
        case SkipKind::NotInModule:
        case SkipKind::AboveLevel:
        case SkipKind::OutOfRange:
            break;
    }
    return true;
}

int UnappliedCount(const RestorePlan& plan) {
    return static_cast<int>(std::count_if(
        plan.skipped.begin(), plan.skipped.end(),
        [](const RestoreSkip& skip) { return SkipLeavesValueUnapplied(skip.reason); }));
}

int RestoreReport::Count(WriteState state) const {
    return static_cast<int>(std::count_if(items.begin(), items.end(),
                                          [&](const RestoreItem& i) { return i.state == state; }));
}

RestoreReport ExecuteRestore(const ModuleLink& link, const RestorePlan& plan,
                             IOperationContext& context) {
    RestoreReport report;
    // The unapplied count depends only on the plan, so it is set even when execution stops early.
    report.unapplied = UnappliedCount(plan);
    // Every item starts as Pending, so writes never reached stay Pending. items[i] always matches
    // plan.writes[i].
    for (const RestoreWrite& write : plan.writes)
        report.items.push_back({write.param, WriteState::Pending, {}});
    const int steps = static_cast<int>(plan.writes.size());
    for (int i = 0; i < steps; ++i) {
        // Cancellation is checked only before each write; one arriving during a write shows up in
        // that write's outcome.
        if (context.Cancelled()) {
            report.result = kConfigCancelled;
            return report;
        }
        const RestoreWrite& write = plan.writes[i];
        context.Report(OperationProgress(ProgressStep::Writing, i, steps, write.param.name));
        // The last argument asks for a read-back only for rows that leave the link intact.
        const WriteOutcome outcome = WriteParamVerified(
            link, write.param.address, ConfigParamWireValue(write.param), !write.cutsLink);
        RestoreItem& item = report.items[i];
        item.outcome = outcome;
        // The value went out but its answer did not arrive, so the module may hold it. The item is
        // marked Sent and the restore ends as cancelled.
        if (outcome.result == kWriteSentUnconfirmed) {
            item.state = WriteState::Sent;
            report.result = kConfigCancelled;
            return report;
        }
        // A key or value failure seen while a cancel is pending is put down to the cancel. The
        // item stays Pending and the result is cancelled, not a write failure.
        if (outcome.result == kWriteCancelled ||
            ((outcome.result == kWriteKeyFailed || outcome.result == kWriteValueFailed) &&
             context.Cancelled())) {
            report.result = kConfigCancelled;  // the cancel stopped this write on its way
            return report;
        }
        // A kWriteNotReadBack outcome reaches the next check only if WriteTookEffect accepts it;
        // any outcome it rejects ends the restore as a failure here.
        if (!WriteTookEffect(outcome)) {
            item.state = WriteState::Failed;
            report.result = kConfigWriteFailed;
            return report;
        }
        if (outcome.result == kWriteNotReadBack) {
            item.state = WriteState::NotReadBack;
            report.result = kConfigCancelled;
            return report;
        }
        // Any other accepted outcome, such as an unread link row, counts as Written.
        item.state = outcome.result == kWriteVerified ? WriteState::Verified : WriteState::Written;
    }
    // The final progress step is reported only when every planned write went through.
    context.Report(OperationProgress(ProgressStep::WriteDone, steps, steps));
    return report;
}

}  // namespace tarvo
