/*
 * Defines the table of tarvo-cli commands: each entry gives a name, help text, argument limits,
 * allowed options, whether an access code is needed, and the function that runs it. FindCommand
 * looks up an entry by name, and the dispatcher can use its limits and flags before calling `run`.
 */
#include "CommandTable.h"

#include "Commands.h"

namespace tarvo::cli {
namespace {

// "read" alone reads every parameter of the unlocked pages.
int RunReadCommand(const CliRequest& request, SignalContext& context) {
    // With no arguments it reads everything the access level admits; with any arguments it reads
    // only the named parameters.
    return request.arguments.isEmpty() ? RunReadAll(request, context) : RunRead(request, context);
}

}  // namespace

// The returned reference stays valid for the whole process, so pointers from FindCommand never
// dangle.
const QList<CommandInfo>& Commands() {
    // A function-local static is built once, on first use, with initialisation that is safe across
    // threads. Fields an entry leaves out keep their defaults: minArguments and maxArguments of 0
    // mean no arguments at all (as for scan, bus, identify, monitor, monitor-line and bench),
    // maxArguments of -1 means any number, an empty options list means no command options, and
    // needsCode defaults to false. Only assign, read, write, save, diff, restore and report need a
    // code. For example, write takes one or more arguments, while save takes exactly one.
    static const QList<CommandInfo> commands = {
        {.name = "scan",
         .synopsis = "scan [--all-addresses]",
         .description = "search rates, parities and addresses for modules of this family",
         .options = {"all-addresses"},
         .run = RunScan},
        {.name = "bus",
         .synopsis = "bus [--addresses LIST] [--csv FILE] [--force]",
         .description = "every module on the line at its rate and parity, each identified\n"
                        "      (--addresses 1-8,12: only those; --csv FILE: the list kept as CSV)",
         .options = {"addresses", "csv", "force"},
         .run = RunBus},
        {.name = "assign",
         .synopsis = "assign --from A [--to B|next-free] [--rate R] [--new-parity P] "
                     "[--addresses LIST] [--batch-record FILE.csv]",
         .description =
             "give the module at address A the address B (or the lowest free one):\n"
             "      A must answer with one module and B be silent first; after the write\n"
             "      the same module must answer at B and A be silent. --rate and\n"
             "      --new-parity (none, even, odd) move it to that rate and parity and\n"
             "      follow it there: the same module must answer at the new settings and\n"
             "      none at the old. --addresses: the line's other modules (never a\n"
             "      target; named when they stay at the old settings). --batch-record:\n"
             "      the run's row as CSV, and as HTML beside it (FILE.html)",
         .options = {"from", "to", "rate", "new-parity", "addresses", "batch-record"},
         .needsCode = true,
         .run = RunAssign},
        {.name = "identify",
         .synopsis = "identify",
         .description = "identity text, firmware, channel count, catalogue",
         .run = RunIdentify},
        {.name = "read",
         .synopsis = "read [PARAM...]",
         .description = "read parameters (all the access level admits when none given)",
         .maxArguments = -1,
         .needsCode = true,
         .run = RunReadCommand},
        {.name = "write",
         .synopsis = "write PARAM=VALUE...",
         .description = "write parameters, each read back and verified",
         .minArguments = 1,
         .maxArguments = -1,
         .needsCode = true,
         .run = RunWrite},
        {.name = "save",
         .synopsis = "save FILE",
         .description = "save the module's configuration to FILE (.tarvo.json)",
         .minArguments = 1,
         .maxArguments = 1,
         .needsCode = true,
         .run = RunSave},
        {.name = "diff",
         .synopsis = "diff FILE [--batch-record FILE.csv]",
         .description = "compare the module with FILE; exit code 3 on differences\n"
                        "      (--address LIST: each module in turn, the address row left out)",
         .minArguments = 1,
         .maxArguments = 1,
         .options = {"batch-record"},
         .needsCode = true,
         .run = RunDiff},
        {.name = "restore",
         .synopsis =
             "restore FILE [--dry-run] [--with-calibration] [--yes] [--batch-record FILE.csv]",
         .description =
             "write FILE's differing writable parameters to the module\n"
             "      (--dry-run: only list them; --with-calibration: calibration pages too;\n"
             "      --yes: no question asked); exit code 6 when values of FILE were\n"
             "      left unapplied (out of range, above the access level). With\n"
             "      --address LIST (or --batch-record) each module in turn, --yes needed,\n"
             "      the communication rows (address, rate, parity, stop bits, protocol)\n"
             "      left out",
         .minArguments = 1,
         .maxArguments = 1,
         .options = {"dry-run", "with-calibration", "yes", "batch-record"},
         .needsCode = true,
         .run = RunRestore},
        {.name = "monitor",
         .synopsis = "monitor [--seconds N] [--csv FILE] [--force]",
         .description =
             "live values at the poll interval until Ctrl-C or --seconds N\n"
             "      (--csv FILE: recorded too, in the window's CSV format); a stats line\n"
             "      (counts by result, response-time percentiles) on stderr at the end;\n"
             "      with --address LIST the modules in turn, a line per module per round\n"
             "      (address, state, values) and each module's figures at the end",
         .options = {"seconds", "csv", "force"},
         .run = RunMonitor},
        {.name = "monitor-line",
         .synopsis = "monitor-line [--seconds N] [--find-line] [--catalogue older|newer]",
         .description =
             "listen to a line another master drives, sending nothing: each exchange\n"
             "      decoded on stdout (-v: its frames on stderr), figures per slave at the\n"
             "      end; --find-line: first find the rate and parity from the traffic;\n"
             "      --catalogue: decode modules whose identity was not heard by that one",
         .options = {"seconds", "find-line", "catalogue"},
         .run = RunMonitorLine},
        {.name = "report",
         .synopsis = "report FILE.html",
         .description = "commissioning report as HTML",
         .minArguments = 1,
         .maxArguments = 1,
         .needsCode = true,
         .run = RunReport},
        {.name = "bench",
         .synopsis = "bench [--count N] [--force]",
         .description =
             "N reads of the live values (default 100): response-time percentiles\n"
             "      and the line's wire-time model (what a USB converter's latency costs);\n"
             "      with --address LIST N rounds of the modules in turn: the round period\n"
             "      against the wire model and each module's figures",
         .options = {"count", "force"},
         .run = RunBench},
    };
    return commands;
}

// A linear search on the exact, case-sensitive name; the first matching entry is returned.
const CommandInfo* FindCommand(const QString& name) {
    for (const CommandInfo& info : Commands()) {
        if (info.name == name) return &info;
    }
    // No entry has that name.
    return nullptr;
}

}  // namespace tarvo::cli
