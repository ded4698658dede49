#include "CommandTable.h"

namespace tarvo::cli {

const QList<CommandInfo>& Commands() {
    static const QList<CommandInfo> commands = {
        {"scan", "scan [--all-addresses]", 0, 0, {"all-addresses"}, false, true},
        {"identify", "identify", 0, 0, {}, false, true},
        {"read", "read [PARAM...]", 0, -1, {}, true, true},
        {"write", "write PARAM=VALUE...", 1, -1, {}, true, true},
        {"save", "save FILE", 1, 1, {}, true, true},
        {"diff", "diff FILE", 1, 1, {}, true, true},
        {"restore",
         "restore FILE [--dry-run] [--with-calibration] [--yes]",
         1,
         1,
         {"dry-run", "with-calibration", "yes"},
         true,
         true},
        {"monitor", "monitor [--seconds N] [--csv FILE]", 0, 0, {"seconds", "csv"}, false, true},
        {"report", "report FILE.html", 1, 1, {}, true, true},
        {"bench", "bench [--count N]", 0, 0, {"count"}, false, true},
    };
    return commands;
}

const CommandInfo* FindCommand(const QString& name) {
    for (const CommandInfo& info : Commands()) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

}  // namespace tarvo::cli
