/*
 * Asks two questions at a single address, both through the identity read. DescribeModuleAt finds
 * which module answers and reads its channel count. AnswersAt tells whether anything answers at
 * all. SilenceProofLimits gives the request limits under which a failed AnswersAt counts as proof
 * of silence.
 */
#include "ModuleProbe.h"

#include "module/BusScan.h"
#include "module/Identity.h"
#include "module/ModuleScan.h"

namespace tarvo {
namespace {

// Whether a target is free is proven by silence to this many tries.
constexpr int32_t kFreeProofTries = 2;

}  // namespace

int32_t DescribeModuleAt(TModbusMaster& master, ICaller* caller, uint8_t address, ModuleInfo* info,
                         int32_t* lineResult) {
    *info = ModuleInfo{};
    info->slave = address;
    // The identity result is read as negative for a failed read, 0 for another model and positive
    // as the firmware; the channel count is read only for a matching model.
    info->firmware = IdentifyModule(master, caller, address, kModelCode, info->identity.data());
    if (info->firmware > 0 &&
        ReadChannelCount(master, caller, address, info->firmware, &info->channelCount) < 0)
        info->firmware = -1;
    *lineResult = master.Result();
    if (info->firmware < 0) return kConnectReadError;
    return info->firmware == 0 ? kConnectWrongModel : kConnectOk;
}

RequestLimits SilenceProofLimits(const BusLine& line) {
    RequestLimits limits = ProbeLimits(line);
    // Only the try count differs from the probe limits of the line.
    limits.tries = kFreeProofTries;
    return limits;
}

bool AnswersAt(TModbusMaster& master, ICaller* probe, uint8_t address) {
    uint8_t identity[kIdentitySize];
    const int32_t firmware = IdentifyModule(master, probe, address, kModelCode, identity);
    // Bytes received without a valid identity still count as an answer.
    return firmware >= 0 || master.Received() > 0;
}

}  // namespace tarvo
