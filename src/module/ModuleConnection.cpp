/*
 * Connects to a module in a fixed order: identify, build the parameter index for the firmware,
 * read the channel count, then the decimals, with progress reported and cancellation checked
 * between steps. ModuleInfo is filled as far as the steps got.
 */
#include "ModuleConnection.h"

#include <algorithm>
#include <string>

#include "module/OperationProgress.h"
#include "paramdb/ParamDb.h"

namespace tarvo {

int32_t ConnectModule(IRegisterAccess& access, ICaller* caller, uint8_t slave,
                      IOperationContext& context, ModuleInfo* info) {
    *info = ModuleInfo{};
    info->slave = slave;
    context.Report(OperationProgress(ProgressStep::Identifying));
    info->firmware = IdentifyModule(access, caller, slave, kModelCode, info->identity.data());
    // Negative firmware means the transaction failed; 0 means the module answered but is not the
    // expected model.
    if (info->firmware < 0) return kConnectReadError;
    if (info->firmware == 0) return kConnectWrongModel;
    if (context.Cancelled()) return kConnectCancelled;

    // Built before the count is read, because ReadChannelCount is given the firmware; the access
    // code starts at 0 for the new module.
    ParamBuildIndex(info->firmware);
    ParamSetAccessCode(0);

    uint8_t channels = 0;
    const int32_t counted = ReadChannelCount(access, caller, slave, info->firmware, &channels);
    // -1 is a failed read; any other result but 1, or a count outside 1..8, is a bad count whose
    // value is kept for the message.
    if (counted == -1) return kConnectReadError;
    if (counted != 1 || channels == 0 || channels > kMaxModuleChannels) {
        info->channelCount = channels;  // what the module reported, for the message
        return kConnectBadChannelCount;
    }
    if (context.Cancelled()) return kConnectCancelled;

    context.Report(OperationProgress(ProgressStep::ReadingDecimals));
    if (ReadChannelDecimals(access, caller, slave, channels, info->decimals.data()) < 0)
        return kConnectReadError;
    // Set only at the end, so a decimals failure leaves channelCount at 0.
    info->channelCount = channels;
    return kConnectOk;
}

std::string IdentityText(const ModuleInfo& info) {
    // Without a NUL the whole identity array is taken.
    const auto end = std::find(info.identity.begin(), info.identity.end(), uint8_t(0));
    return std::string(info.identity.begin(), end);
}

}  // namespace tarvo
