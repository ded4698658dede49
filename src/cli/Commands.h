#pragma once
// The commands of tarvo-cli. Each opens its own session, runs module
// operations from src/module and returns the process's exit code.

#include <QJsonObject>
#include <QString>

#include "CliOptions.h"
#include "SignalContext.h"

namespace tarvo::cli {

// Checks what can be checked without the module, then runs the command.
int RunCommand(const CliRequest& request, SignalContext& context);

int RunScan(const CliRequest& request, SignalContext& context);
int RunBus(const CliRequest& request, SignalContext& context);
int RunAssign(const CliRequest& request, SignalContext& context);
int RunIdentify(const CliRequest& request, SignalContext& context);
int RunRead(const CliRequest& request, SignalContext& context);
int RunReadAll(const CliRequest& request, SignalContext& context);
int RunWrite(const CliRequest& request, SignalContext& context);
int RunSave(const CliRequest& request, SignalContext& context);
int RunDiff(const CliRequest& request, SignalContext& context);
int RunRestore(const CliRequest& request, SignalContext& context);
// restore and diff with --address LIST: each module of the list in turn.
int RunLineRestore(const CliRequest& request, SignalContext& context);
int RunLineDiff(const CliRequest& request, SignalContext& context);
int RunReport(const CliRequest& request, SignalContext& context);
int RunMonitor(const CliRequest& request, SignalContext& context);
// monitor and bench with --address LIST.
int RunBusMonitor(const CliRequest& request, SignalContext& context);
int RunBusBench(const CliRequest& request, SignalContext& context);
int RunMonitorLine(const CliRequest& request, SignalContext& context);
int RunBench(const CliRequest& request, SignalContext& context);

// Whether restore would have to ask, with no terminal to ask on.
bool RestoreNeedsTerminal(const CliRequest& request);
// Whether "PARAM=VALUE" has that form.
bool CheckWriteArgument(const QString& argument, QString* name, QString* value);

class CliSession;

// Connects `session` (a signal then aborts its master): kExitDone, or the
// exit code after saying why.
int ConnectSession(CliSession& session, const CliRequest& request, SignalContext& context);

// Says why a command ends with `exitCode`: on stderr, and with --json also as
// "error" and "exit" in the command's one JSON document, with what `partial`
// holds (what was done before the failure). Returns `exitCode`.
int Fail(const CliRequest& request, int exitCode, const QString& message, QJsonObject partial = {});
// A command line refused before anything runs: the reason and where help is
// on stderr, and with `json` the JSON error document. Returns kExitUsage.
int UsageFailure(bool json, const QString& error);

}  // namespace tarvo::cli
