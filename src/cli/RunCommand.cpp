// Dispatch, and the checks that refuse a command line before the port is
// touched.
#include <QJsonObject>

#include "CliSession.h"
#include "CommandTable.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "ParamLookup.h"

namespace tarvo::cli {

int Fail(const CliRequest& request, int exitCode, const QString& message, QJsonObject partial) {
    const QString text =
        message.isEmpty() && exitCode == kExitCancelled ? QStringLiteral("已取消") : message;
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

int RunCommand(const CliRequest& request, SignalContext& context) {
    const CommandSpec* spec = FindCommand(request.command);
    // The access code is judged against the deployment's codes here, so a
    // mistyped code never reaches the module's key register.
    if (spec->needsCode && !AccessCodeKnown(request.code)) {
        return Fail(request, kExitModule, QStringLiteral("访问密码不正确：它不对应任何访问级别"));
    }
    if (request.command == "read") {
        for (const QString& name : request.arguments) {
            QString error;
            if (FindParamInAnyCatalogue(name, &error) != FindResult::Found)
                return Fail(request, kExitUsage, error);
        }
    }
    if (request.command == "scan") return RunScan(request, context);
    if (request.command == "identify") return RunIdentify(request, context);
    if (request.command == "read") return RunRead(request, context);
    return Fail(
        request, kExitUsage,
        QStringLiteral("the %1 command is not available in this build").arg(request.command));
}

}  // namespace tarvo::cli
