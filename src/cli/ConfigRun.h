#pragma once
// What the configuration commands share: connecting, reading the module's
// configuration as the window's save reads it, and reading a file.

#include <QJsonObject>
#include <QString>

#include "CliSession.h"
#include "Commands.h"
#include "module/ConfigSnapshot.h"

namespace tarvo::cli {

// The exit code of a configuration operation's result.
int ExitOfConfigResult(int32_t result);
// Ends the command after the configuration operation's failed `result`:
// "已取消" for a cancel, else `message`.
int FailConfig(const CliRequest& request, int32_t result, const QString& message);

// Reads and checks a configuration file: kExitDone, or kExitModule after
// saying why (nothing has touched the port then).
int ReadConfigArgument(const CliRequest& request, const QString& path, ConfigSnapshot* file);

// {"page", "name", "address"} of a parameter; the address as the pages
// show it.
QJsonObject ConfigParamJson(const ConfigParam& param);

class ConfigRun {
  public:
    ConfigRun(const CliRequest& request, SignalContext& context);

    // Connects, then reads every parameter the access level admits: kExitDone
    // or the exit code after saying why.
    int ReadModule();

    ModuleLink Link();
    CliSession& Session() { return session_; }
    const ConfigSnapshot& Module() const { return module_; }
    const SnapshotOptions& ReadOptions() const { return options_; }

  private:
    const CliRequest& request_;
    SignalContext& context_;
    CliSession session_;
    RunReadMemory memory_;  // the runs this module refused, for this process
    SnapshotOptions options_;
    ConfigSnapshot module_;
};

}  // namespace tarvo::cli
