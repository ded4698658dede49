#pragma once
// Restoring a configuration file onto the connected module. Planning is pure
// (file, module snapshot and catalogue in, the ordered writes out) so the
// window and the command line can show the plan and ask before anything is
// sent; carrying it out writes each parameter, reads it back and stops at the
// first failure.
//
// Rules: a file of another model or catalogue is refused; another firmware of
// the same catalogue only warns. Parameters are named by the catalogue in
// the language in force. Only parameters whose values differ are written,
// and only writable ones: never read-only or hidden rows, never the
// command rows of the backup page (save/restore backups, defaults, reset),
// never rows above the current access level, never a value outside the row's
// range or options (the skip names the value and the range), the calibration
// pages only when asked for. The rows that cut the link (slave address, baud
// rate, parity, stop bits) go last, without a read-back (the module answers on
// the new line settings afterwards), and the plan says what those settings
// will be.

#include <cstdint>
#include <string>
#include <vector>

#include "module/ConfigSnapshot.h"
#include "module/ConfigTypes.h"
#include "module/ConfigValueRange.h"
#include "module/ModuleConnection.h"
#include "module/OperationContext.h"
#include "module/ParamWriteVerify.h"
#include "module/ReadFailure.h"

namespace tarvo {

struct RestoreOptions {
    bool includeCalibration = false;  // the calibration pages too
};

struct RestoreWrite {
    ConfigParam param;       // from the file: the value to write
    std::string moduleText;  // what the module shows now
    bool cutsLink = false;   // written last, not read back
};

// Why a differing parameter is not written.
enum class SkipKind {
    NotReadable,  // the module read now has no such parameter (a page it lacks)
    NotInModule,  // the module's parameter index has no such address
    Hidden,
    ReadOnly,
    BackupCommand,  // a command row of the backup page
    Calibration,    // calibration data, not asked for
    AboveLevel,     // above the current access level
    OutOfRange,     // the file's value lies outside the row's range: `range`
};

struct SkipReason {
    SkipKind kind = SkipKind::NotReadable;
    RangeProblem range;  // OutOfRange
};

struct RestoreSkip {
    ConfigParam param;
    std::string moduleText;
    SkipReason reason;
};

// Why a file must not go onto a module.
enum class RefusalKind {
    None,
    OtherModel,      // the file's identity names another model
    OtherCatalogue,  // the file's firmware uses another catalogue
};

struct RestoreRefusal {
    RefusalKind kind = RefusalKind::None;
    std::string fileIdentity;
    std::string moduleIdentity;
    int32_t fileFirmware = 0;
    int32_t moduleFirmware = 0;
};

// What a restore may still do, though the file is not the module's own.
enum class WarningKind {
    OtherFirmware,  // of the same catalogue
    OtherChannelCount,
};

struct RestoreWarning {
    WarningKind kind = WarningKind::OtherFirmware;
    int32_t fileValue = 0;    // the file's firmware or channel count
    int32_t moduleValue = 0;  // the module's
};

struct RestorePlan {
    RestoreRefusal refusal;                // kind None unless refused
    std::vector<RestoreWarning> warnings;  // another firmware version, other channel count
    std::vector<RestoreWrite> writes;      // in the order they will be sent
    std::vector<RestoreSkip> skipped;      // differing, but not to be written
    bool lineChanges = false;
    BusLine newLine;         // the line settings after the writes, when lineChanges
    uint8_t newAddress = 0;  // the module's address after them

    bool Refused() const { return refusal.kind != RefusalKind::None; }
};

// Whether writing parameter `address` changes how the module answers (its
// slave address, rate, parity or stop bits): such a write is not read back.
bool ParamCutsLink(int32_t address);

// Why `file` must not go onto the module of `info` (another model, another
// catalogue); kind None when it may.
RestoreRefusal RestoreRefusalOf(const ConfigSnapshot& file, const ModuleInfo& info);

// `file` is a checked file (ReadConfigFile); `module` the module read now
// (ReadConfigSnapshot; its line is the line the module is on) and `info`
// its connection facts; the parameter index must be the module's.
RestorePlan PlanRestore(const ConfigSnapshot& file, const ConfigSnapshot& module,
                        const ModuleInfo& info, const RestoreOptions& options);

// The first half of a restore in one call, as the command line runs it (the
// window reads the module and plans in two steps, to show the plan between):
// refuses a foreign file before anything is sent (kConfigRefused, the
// refusal in the plan), else reads the module (ReadConfigSnapshot with
// `read`) and plans. kConfigOk, or the read's result with its `failure`.
int32_t PrepareRestore(const ModuleLink& link, const ModuleInfo& info, const BusLine& line,
                       const ConfigSnapshot& file, const RestoreOptions& options,
                       const SnapshotOptions& read, IOperationContext& context, RestorePlan* plan,
                       ReadFailure* failure);

enum class WriteState {
    Pending,      // not sent
    Verified,     // written and read back equal
    Written,      // written; a row that cuts the link is not read back
    NotReadBack,  // written; cancelled before the read-back
    Sent,         // sent; cancelled before the module's answer, so it may hold the value
    Failed
};

struct RestoreItem {
    ConfigParam param;
    WriteState state = WriteState::Pending;
    WriteOutcome outcome;  // the write's outcome once sent: why, when Failed
};

struct RestoreReport {
    int32_t result = kConfigOk;      // kConfigOk, kConfigWriteFailed or kConfigCancelled
    std::vector<RestoreItem> items;  // one per planned write, in plan order
    int unapplied = 0;               // the plan's UnappliedCount

    int Count(WriteState state) const;
    // Every write done, but values of the file were left unapplied.
    bool Partial() const { return result == kConfigOk && unapplied > 0; }
};

// Whether a skip leaves a value of the file unapplied that the restore was
// to apply (a value out of range, a row above the access level or one the
// module lacks); the skips by design (read-only and hidden rows, the backup
// page's commands, calibration data not asked for) do not.
bool SkipLeavesValueUnapplied(const SkipReason& reason);
// The skips of `plan` that leave a value unapplied: a restore that writes
// everything else is still partial.
int UnappliedCount(const RestorePlan& plan);

// Carries out `plan` (not refused). The access code is written before the
// first write (the key register keeps it), each write read back unless it
// cuts the link. Stops at the first failure or
// when cancelled (checked before each write; a cancel that ends a write
// after it went out leaves it Sent, one that ends its read-back NotReadBack).
RestoreReport ExecuteRestore(const ModuleLink& link, const RestorePlan& plan,
                             IOperationContext& context);

}  // namespace tarvo
