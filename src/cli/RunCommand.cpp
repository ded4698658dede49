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
        partial.insert("error", text);
        partial.insert("exit", exitCode);
        PrintJson(partial);
    }
    return exitCode;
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
                        QStringLiteral("\"%1\" is not PARAM=VALUE").arg(argument));
        if (FindParamInAnyCatalogue(name, &error, assignment ? &value : nullptr) !=
            FindResult::Found)
            return Fail(request, kExitUsage, error);
    }
    return kExitDone;
}

int Dispatch(const CliRequest& request, SignalContext& context) {
    const CommandInfo* info = FindCommand(request.command);
    if (request.command == "read" || request.command == "write") {
        if (const int code = CheckParamArguments(request); code != kExitDone) return code;
    }
    if (request.command == "restore" && RestoreNeedsTerminal(request)) {
        return Fail(request, kExitUsage,
                    QStringLiteral("restore asks before writing: give --yes (or --dry-run) when "
                                   "standard input is not a terminal"));
    }
    // The access code is judged against the deployment's codes here, so a
    // mistyped code never reaches the module's key register.
    if (info->needsCode && !AccessCodeKnown(request.code)) {
        return Fail(request, kExitModule,
                    CliText("RunCommand", "访问密码不正确：它不对应任何访问级别"));
    }
    return info->run(request, context);
}

}  // namespace

int RunCommand(const CliRequest& given, SignalContext& context) {
    // The record's files are made before anything else, so a name that
    // cannot be written ends the command before the port is touched.
    CliRequest request = given;
    CliRecorder recorder(request);
    QString message;
    if (!recorder.Open(&message)) return Fail(request, kExitModule, message);
    request.recorder = &recorder;
    const int code = Dispatch(request, context);
    if (!recorder.Finish(&message))
        return Fail(request, code == kExitDone ? kExitModule : code, message);
    return code;
}

}  // namespace tarvo::cli
