// assign: gives the module at --from the address --to (or the next free
// one), proving the target free before and the module there after.
#include <QJsonObject>

#include "CliSession.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "module/AssignAddress.h"
#include "texts/BusTexts.h"

namespace tarvo::cli {

int RunAssign(const CliRequest& request, SignalContext& context) {
    CliSession session(request);
    context.SetMaster(&session.Master());
    QString message;
    if (const int code = session.Open(&message); code != kExitDone)
        return Fail(request, code, message);
    AssignRequest assign;
    assign.from = request.assignFrom;
    assign.to = request.assignTo;
    assign.accessCode = request.code;
    const AssignOutcome out =
        AssignAddress(session.Master(), &session, request.line, assign, context);
    const QString text = QString::fromStdString(AssignOutcomeSentence(request.assignFrom, out));
    const QJsonObject result{{"from", request.assignFrom},
                             {"to", out.to},
                             {"written", out.written},
                             {"identity", QString::fromStdString(IdentityText(out.before))},
                             {"text", text}};
    if (out.result == kAssignCancelled) return Fail(request, kExitCancelled, {}, result);
    if (out.result != kAssignOk) return Fail(request, kExitModule, text, result);
    if (request.json)
        HoldJsonResult(result);
    else
        PrintOut(text);
    return kExitDone;
}

}  // namespace tarvo::cli
