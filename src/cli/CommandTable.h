#pragma once
// The commands tarvo-cli knows: how many arguments each takes, which command
// options belong to it, whether it needs an access code.

#include <QString>
#include <QStringList>

namespace tarvo::cli {

struct CommandInfo {
    QString name;
    QString synopsis;  // e.g. "read [PARAM...]"
    int minArguments = 0;
    int maxArguments = 0;  // -1: any number
    QStringList options;   // long names of the command options it takes
    bool needsCode = false;
    bool available = true;  // false: refused as a usage error
};

const QList<CommandInfo>& Commands();
// Null when there is no such command.
const CommandInfo* FindCommand(const QString& name);

}  // namespace tarvo::cli
