#pragma once
// save and report for one module or for each module of --address LIST,
// every file named by the argument, or by its pattern ({address},
// {identity}, {date}) for the module it holds. A pattern that would give
// two modules one name is refused once their identities are read, before
// any parameter is read or any file written.

#include <QJsonObject>
#include <QString>
#include <functional>

#include "ConfigRun.h"

namespace tarvo::cli {

// The name of the file of the module just connected.
using FileNameOf = std::function<QString(const ModuleInfo&)>;
// Connects the session's module, reads what its file holds and writes it
// under nameOf(its info): kExitDone with the result's fields in `done` and
// what to print in `said`, or the exit code after saying why (Fail).
using ModuleFileWriter =
    std::function<int(ConfigRun& run, const FileNameOf& nameOf, QJsonObject* done, QString* said)>;

int RunModuleFiles(const CliRequest& request, SignalContext& context,
                   const ModuleFileWriter& write);

}  // namespace tarvo::cli
