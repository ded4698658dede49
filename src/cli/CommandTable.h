#pragma once
// The commands tarvo-cli knows: how many arguments each takes, which command
// options belong to it, whether it needs an access code, and what runs it.
// A new command is one entry here and its Run function.

#include <QString>
#include <QStringList>

namespace tarvo::cli {

struct CliRequest;
class SignalContext;

struct CommandInfo {
    QString name;
    QString synopsis;              // e.g. "read [PARAM...]"
    const char* description = "";  // for --help
    int minArguments = 0;
    int maxArguments = 0;  // -1: any number
    QStringList options;   // long names of the command options it takes
    bool needsCode = false;
    // Runs the command once the checks before the port have passed; gives
    // the process's exit code.
    int (*run)(const CliRequest& request, SignalContext& context) = nullptr;
};

const QList<CommandInfo>& Commands();
// Null when there is no such command.
const CommandInfo* FindCommand(const QString& name);

}  // namespace tarvo::cli
