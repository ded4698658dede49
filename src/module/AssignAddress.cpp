/*
 * Runs the assignment in a fixed order: identify the module at the old address, choose or check a
 * free target with the silence probe, write the address parameter through the old address, then
 * identify the module at the target and check that the old address is silent.
 */
#include "AssignAddress.h"

#include <algorithm>

#include "module/BusModule.h"
#include "module/BusScan.h"
#include "module/LimitedCaller.h"
#include "module/ModuleProbe.h"
#include "module/ModuleScan.h"
#include "module/ParamWriteVerify.h"

namespace tarvo {
AssignOutcome AssignAddress(TModbusMaster& master, ICaller* caller, const BusLine& line,
                            const AssignRequest& request, IOperationContext& context) {
    AssignOutcome out;
    // Checked only up to the write, so once written an outcome never reads as cancelled.
    const auto stopped = [&] { return context.Cancelled() || master.Aborted(); };
    LimitedCaller probe(caller, SilenceProofLimits(line));

    // Exactly one module at the old address.
    const int32_t described =
        DescribeModuleAt(master, caller, request.from, &out.before, &out.lineResult);
    if (stopped()) return out.result = kAssignCancelled, out;
    if (described != kConnectOk) {
        // A CRC failure reads as two modules answering at once; any other failure as nothing
        // there.
        out.result = out.lineResult == kResultCrc ? kAssignCollision : kAssignNoModule;
        return out;
    }

    // A target that is free: not in the table and silent.
    const auto taken = [&](int a) {
        return std::find(request.taken.begin(), request.taken.end(), a) != request.taken.end();
    };
    if (request.to != 0) {
        out.to = request.to;
        if (request.to == request.from) return out.result = kAssignSameAddress, out;
        if (taken(request.to) || AnswersAt(master, &probe, request.to))
            return out.result = stopped() ? kAssignCancelled : kAssignTargetTaken, out;
    } else {
        // Example: from 1, taken {2, 3}, 4 silent gives target 4; the loop ends once out.to is
        // set.
        for (int a = 1; a <= kLastSlaveAddress && out.to == 0; ++a) {
            if (stopped()) return out.result = kAssignCancelled, out;
            if (a == request.from || taken(a)) continue;
            if (!AnswersAt(master, &probe, static_cast<uint8_t>(a)))
                out.to = static_cast<uint8_t>(a);
        }
        if (out.to == 0) return out.result = kAssignNoFreeAddress, out;
    }
    if (stopped()) return out.result = kAssignCancelled, out;

    // The module answers the write at its old address, then only at the new.
    const ModuleLink link{master, caller, request.from, request.accessCode};
    const WriteOutcome write = WriteParamVerified(link, kAddressParam, float(out.to), false);
    if (!WriteTookEffect(write)) {
        out.lineResult = write.lineResult;
        out.result = kAssignWriteFailed;
        return out;
    }
    out.written = true;

    // The same module at the target, nothing left at the old address.
    if (DescribeModuleAt(master, caller, out.to, &out.after, &out.lineResult) != kConnectOk) {
        // No firmware read and Received() at zero count as silence at the target; otherwise
        // something else is there.
        out.result = out.after.firmware < 0 && master.Received() == 0 ? kAssignSilentAtTarget
                                                                      : kAssignOtherAtTarget;
        return out;
    }
    // The identity from before, with only its slave changed, must match the one read after.
    ModuleInfo moved = out.before;
    moved.slave = out.to;
    if (!SameModule(out.after, moved)) return out.result = kAssignOtherAtTarget, out;
    if (AnswersAt(master, &probe, request.from)) return out.result = kAssignOldStillAnswers, out;
    out.result = kAssignOk;
    return out;
}

}  // namespace tarvo
