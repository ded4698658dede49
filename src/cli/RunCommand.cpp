// Dispatch, and the checks that refuse a command line before the port is
// touched.
#include <QJsonObject>

#include "CliRecorder.h"
#include "CliSession.h"
#include "CliTexts.h"
#include "CommandTable.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "ParamLookup.h"

namespace tarvo::cli {

int Fail(const CliRequest& request, int exitCode, const QString& message, QJsonObject partial) {
    const QString text =
        message.isEmpty() && exitCode == kExitCancelled ? CliText("RunCommand", "已取消") : message;
    PrintErr(QStringLiteral("tarvo-cli: ") + text);
    if (request.json) {
        HoldJsonResult(partial);
        HoldJsonError(text, exitCode);
    }
    return exitCode;
}

int UsageFailure(bool json, const QString& error) {
    PrintErr(QStringLiteral("tarvo-cli: ") + error);
    PrintErr(CliText("RunCommand", "用法见 tarvo-cli --help。"));
    if (json) {
        HoldJsonError(error, kExitUsage);
        PrintJsonResult();
    }
    return kExitUsage;
}

int ConnectSession(CliSession& session, const CliRequest& request, SignalContext& context) {
    context.SetMaster(&session.Master());
    QString message;
    const int code = session.Connect(context, &message);
    return code == kExitDone ? code : Fail(request, code, message);
}

namespace {

// Parameter names and values are checked against both catalogues, so a typo
// is a usage error before the port is opened.
int CheckParamArguments(const CliRequest& request) {
    for (const QString& argument : request.arguments) {
        QString error;
        QString name = argument;
        QString value;
        const bool assignment = request.command == "write";
        if (assignment && !CheckWriteArgument(argument, &name, &value))
            return Fail(request, kExitUsage,
                        CliText("RunCommand", "“%1”不是 PARAM=VALUE 的形式").arg(argument));
        if (FindParamInAnyCatalogue(name, &error, assignment ? &value : nullptr) !=
            FindResult::Found)
            return Fail(request, kExitUsage, error);
    }
    return kExitDone;
}

// What can be judged without the module, before any file or port is touched.
int CheckBeforeRun(const CliRequest& request) {
    const CommandInfo* info = FindCommand(request.command);
    if (request.command == "read" || request.command == "write") {
        if (const int code = CheckParamArguments(request); code != kExitDone) return code;
    }
    if (request.command == "restore" && RestoreNeedsTerminal(request)) {
        return Fail(
            request, kExitUsage,
            CliText("RunCommand",
                    "restore 写入前要确认：标准输入不是终端时请给出 --yes（或 --dry-run）"));
    }
    // The access code is judged against the deployment's codes here, so a
    // mistyped code never reaches the module's key register.
    if (info->needsCode && !AccessCodeKnown(request.code)) {
        return Fail(request, kExitUsage,
                    CliText("RunCommand", "访问密码不正确：它不对应任何访问级别"));
    }
    return kExitDone;
}

// The record's files are made before the command runs, so a name that
// cannot be written ends it before the port is touched; they are put in
// place whatever ends it.
int RunRecorded(const CliRequest& given, SignalContext& context) {
    CliRequest request = given;
    CliRecorder recorder(request);
    QString message;
    // A signal that ended the wait for a pipe's reader is a cancel, said so.
    if (!recorder.Open(context, &message))
        return context.Cancelled() ? Fail(request, kExitCancelled, {})
                                   : Fail(request, kExitModule, message);
    request.recorder = &recorder;
    const int code = FindCommand(request.command)->run(request, context);
    if (recorder.Finish(&message)) return code;
    return Fail(request, code == kExitDone ? kExitModule : code, message);
}

}  // namespace

int RunCommand(const CliRequest& request, SignalContext& context) {
    int code = CheckBeforeRun(request);
    if (code == kExitDone) code = RunRecorded(request, context);
    if (request.json) PrintJsonResult();
    return code;
}

}  // namespace tarvo::cli
