#include "AssignAddress.h"

#include <algorithm>

#include "module/BusModule.h"
#include "module/BusScan.h"
#include "module/Identity.h"
#include "module/LimitedCaller.h"
#include "module/ModuleScan.h"
#include "module/ParamWriteVerify.h"

namespace tarvo {
namespace {

// Whether a target is free is proven by silence to this many tries.
constexpr int32_t kFreeProofTries = 2;

// Reads the identity and channel count at `address`: kConnectOk, or why not
// (kConnectReadError with the master's result, kConnectWrongModel).
int32_t Describe(TModbusMaster& master, ICaller* caller, uint8_t address, ModuleInfo* info,
                 int32_t* lineResult) {
    *info = ModuleInfo{};
    info->slave = address;
    info->firmware = IdentifyModule(master, caller, address, kModelCode, info->identity.data());
    if (info->firmware > 0 &&
        ReadChannelCount(master, caller, address, info->firmware, &info->channelCount) < 0)
        info->firmware = -1;
    *lineResult = master.Result();
    if (info->firmware < 0) return kConnectReadError;
    return info->firmware == 0 ? kConnectWrongModel : kConnectOk;
}

// Whether anything at all answers at `address` within `tries` short tries
// (a garbled reply is an answer too).
bool Answers(TModbusMaster& master, ICaller* probe, uint8_t address) {
    uint8_t identity[kIdentitySize];
    const int32_t firmware = IdentifyModule(master, probe, address, kModelCode, identity);
    return firmware >= 0 || master.Received() > 0;
}

}  // namespace

AssignOutcome AssignAddress(TModbusMaster& master, ICaller* caller, const BusLine& line,
                            const AssignRequest& request, IOperationContext& context) {
    AssignOutcome out;
    const auto stopped = [&] { return context.Cancelled() || master.Aborted(); };
    RequestLimits limits = ProbeLimits(line);
    limits.tries = kFreeProofTries;
    LimitedCaller probe(caller, limits);

    // Exactly one module at the old address.
    const int32_t described = Describe(master, caller, request.from, &out.before, &out.lineResult);
    if (stopped()) return out.result = kAssignCancelled, out;
    if (described != kConnectOk) {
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
        if (taken(request.to) || Answers(master, &probe, request.to))
            return out.result = stopped() ? kAssignCancelled : kAssignTargetTaken, out;
    } else {
        for (int a = 1; a <= kLastSlaveAddress && out.to == 0; ++a) {
            if (stopped()) return out.result = kAssignCancelled, out;
            if (a == request.from || taken(a)) continue;
            if (!Answers(master, &probe, static_cast<uint8_t>(a))) out.to = static_cast<uint8_t>(a);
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
    if (Describe(master, caller, out.to, &out.after, &out.lineResult) != kConnectOk) {
        out.result = out.after.firmware < 0 && master.Received() == 0 ? kAssignSilentAtTarget
                                                                      : kAssignOtherAtTarget;
        return out;
    }
    ModuleInfo moved = out.before;
    moved.slave = out.to;
    if (!SameModule(out.after, moved)) return out.result = kAssignOtherAtTarget, out;
    if (Answers(master, &probe, request.from)) return out.result = kAssignOldStillAnswers, out;
    out.result = kAssignOk;
    return out;
}

}  // namespace tarvo
