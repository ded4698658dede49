/*
 * Gives the configuration commands shared steps: a run connects its session, then reads the
 * module's configuration snapshot with options that share one run memory. Result codes from the
 * configuration layer are mapped to exit codes and, except for a cancel, reported through Fail.
 */
#include "ConfigRun.h"

#include "CliTexts.h"
#include "ExitCodes.h"
#include "module/ConfigFile.h"
#include "texts/ConfigFileTexts.h"

namespace tarvo::cli {

// Any result other than success or cancel maps to kExitModule.
int ExitOfConfigResult(int32_t result) {
    if (result == kConfigOk) return kExitDone;
    if (result == kConfigCancelled) return kExitCancelled;
    return kExitModule;
}

// A cancel still ends with kExitCancelled, but with an empty message.
int FailConfig(const CliRequest& request, int32_t result, const QString& message) {
    // The reason a cancelled read gives ("通讯失败：已取消…") is no failure.
    return Fail(request, ExitOfConfigResult(result),
                result == kConfigCancelled ? QString() : message);
}

int ReadConfigArgument(const CliRequest& request, const QString& path, ConfigSnapshot* file) {
    ConfigFileError error;
    if (ReadConfigFile(path, file, &error) != kConfigOk)
        return Fail(
            request, kExitModule,
            QStringLiteral("%1: %2").arg(path, QString::fromStdString(ConfigFileErrorText(error))));
    return kExitDone;
}

QJsonObject ConfigParamJson(const ConfigParam& param) {
    // As elsewhere, the address is doubled: 7 becomes 14.
    return QJsonObject{{"page", QString::fromStdString(param.group)},
                       {"name", QString::fromStdString(param.name)},
                       {"address", 2 * param.address}};
}

ConfigRun::ConfigRun(const CliRequest& request, SignalContext& context)
    : request_(request), context_(context), session_(request) {
    // The read options point at this object's own `memory_`, so they are valid only while this
    // ConfigRun lives.
    options_.memory = &memory_;
}

int ConfigRun::ReadModule() {
    // If the connect fails, its code is returned as it stands; ConnectSession has already said
    // why.
    if (const int code = ConnectSession(session_, request_, context_); code != kExitDone)
        return code;
    ReadFailure failure;
    const int32_t result = ReadConfigSnapshot(Link(), session_.Info(), session_.Line(), options_,
                                              context_, &module_, &failure);
    if (result != kConfigOk)
        return FailConfig(request_, result, ReadFailureMessage(failure, LinkName(request_.line)));
    return kExitDone;
}

ModuleLink ConfigRun::Link() {
    // A new link is built on each call from the session's master, the session as the caller, the
    // current slave and the request's code.
    return ModuleLink{session_.Master(), &session_, session_.Slave(), request_.code};
}

}  // namespace tarvo::cli
