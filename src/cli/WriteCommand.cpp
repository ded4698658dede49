// write PARAM=VALUE...: each value written as the page would write it, then
// read back; the first failure stops, naming what was already written.
#include <QJsonArray>
#include <QJsonObject>
#include <vector>

#include "CliTexts.h"
#include "ConfigRun.h"
#include "Console.h"
#include "ExitCodes.h"
#include "ParamLookup.h"
#include "module/CellValue.h"
#include "module/ConfigRestore.h"
#include "module/ParamStatus.h"
#include "module/ParamWriteVerify.h"
#include "paramdb/ParamDb.h"
#include "texts/FailureTexts.h"

namespace tarvo::cli {
namespace {

// One argument, resolved to its parameter, with the value both as typed and as the number that is
// written.
struct PlannedWrite {
    ParamRef ref;
    QString text;  // as typed
    float value = 0.0f;
};

// Splits "PARAM=VALUE" at its first "=".
bool SplitAssignment(const QString& argument, QString* name, QString* value) {
    // An index of 0 or less rejects both a missing "=" (-1) and an empty name such as "=5" (0);
    // for "a=b=c" the name is "a" and the value is "b=c".
    const qsizetype equals = argument.indexOf('=');
    if (equals <= 0) return false;
    *name = argument.left(equals);
    *value = argument.mid(equals + 1);
    return true;
}

// Resolves every argument against the module's catalogue and access level.
int PlanWrites(const QStringList& arguments, std::vector<PlannedWrite>* writes, QString* message) {
    for (const QString& argument : arguments) {
        PlannedWrite write;
        QString name;
        SplitAssignment(argument, &name, &write.text);
        const FindResult found = FindParam(name, &write.ref, message);
        if (found == FindResult::Ambiguous) return kExitUsage;
        if (found == FindResult::Missing) return kExitModule;
        // A parameter is writable only when its group is accessible and its row's level is no
        // higher than the current access level.
        if (!ParamGroupAccessible(write.ref.group) ||
            ParamRowLevel(write.ref.group, write.ref.row) > ParamAccessLevel()) {
            *message = CliText("WriteCommand", "%1 需要更高的访问级别（当前级别%2）")
                           .arg(ParamLabel(write.ref))
                           .arg(ParamAccessLevel());
            return kExitModule;
        }
        if (ParamRowReadOnly(write.ref.group, write.ref.row)) {
            *message = CliText("WriteCommand", "%1 是只读参数").arg(ParamLabel(write.ref));
            return kExitModule;
        }
        if (!ParamValueOf(write.ref, write.text, &write.value, message)) return kExitUsage;
        writes->push_back(write);
    }
    return kExitDone;
}

// An empty list still gives a word, so a message never shows an empty slot after "已写入".
QString NameList(const QStringList& names) {
    return names.isEmpty() ? CliText("WriteCommand", "无")
                           : names.join(CliText("WriteCommand", "、"));
}

// What a cancel leaves: the writes the module confirmed, and the one that
// went out unanswered (the module may hold its value).
QString CancelledText(const QStringList& done, const QString& sent) {
    if (sent.isEmpty()) return CliText("WriteCommand", "已取消（已写入：%1）").arg(NameList(done));
    return CliText("WriteCommand", "已取消（已写入：%1；已发送，未确认：%2）")
        .arg(NameList(done), sent);
}

}  // namespace

// Lets the check that runs before the port is touched use the same split rule that planning uses.
bool CheckWriteArgument(const QString& argument, QString* name, QString* value) {
    return SplitAssignment(argument, name, value);
}

int RunWrite(const CliRequest& request, SignalContext& context) {
    ConfigRun run(request, context);
    if (const int code = ConnectSession(run.Session(), request, context); code != kExitDone)
        return code;
    std::vector<PlannedWrite> writes;
    QString message;
    if (const int code = PlanWrites(request.arguments, &writes, &message); code != kExitDone)
        return Fail(request, code, message);
    std::vector<int32_t> addresses;
    for (const PlannedWrite& write : writes) addresses.push_back(write.ref.address);
    // The statuses of all planned addresses are queried before the first write; if that query ends
    // through a cancel, it is reported as a cancel, not as the query's error.
    if (const int code = run.Session().QueryStatuses(addresses, &message); code != kExitDone)
        return context.Cancelled() ? Fail(request, kExitCancelled, {})
                                   : Fail(request, code, message);

    QJsonArray results;
    QStringList done;
    for (const PlannedWrite& write : writes) {
        // Checking before each write means a cancel stops between parameters and names those
        // already written.
        if (context.Cancelled()) return Fail(request, kExitCancelled, CancelledText(done, {}));
        const bool cutsLink = ParamCutsLink(write.ref.address);
        const WriteOutcome outcome =
            WriteParamVerified(run.Link(), write.ref.address, write.value, !cutsLink);
        // After a cancel, the parameter counts as written only if the write took effect, and it is
        // named as sent but unconfirmed when no reply confirmed it.
        if (context.Cancelled() || outcome.result == kWriteSentUnconfirmed ||
            outcome.result == kWriteCancelled) {
            if (WriteTookEffect(outcome)) done << ParamLabel(write.ref);
            const bool sent = outcome.result == kWriteSentUnconfirmed;
            return Fail(request, kExitCancelled,
                        CancelledText(done, sent ? ParamLabel(write.ref) : QString()));
        }
        const QString shown = QString::fromStdString(ParamCellText(write.ref.address, write.value));
        // The first failed write stops the loop; the writes before it stay in the module, and the
        // message lists them.
        if (!WriteTookEffect(outcome)) {
            return Fail(
                request, kExitModule,
                CliText("WriteCommand", "写入%1失败：%2（已写入：%3）")
                    .arg(ParamLabel(write.ref),
                         QString::fromStdString(WriteFailureText(outcome, LinkName(request.line))),
                         NameList(done)));
        }
        // "verified" means the value read back matched; any other result that took effect is
        // reported as "written".
        const QString state = outcome.result == kWriteVerified ? QStringLiteral("verified")
                                                               : QStringLiteral("written");
        done << ParamLabel(write.ref);
        if (request.json)
            results.append(QJsonObject{{"page", write.ref.page},
                                       {"name", write.ref.name},
                                       {"address", 2 * write.ref.address},
                                       {"text", shown},
                                       {"state", state}});
        else
            PrintOut(QStringLiteral("%1\t%2\t%3\t%4")
                         .arg(ParamLabel(write.ref))
                         .arg(2 * write.ref.address)
                         .arg(shown, WrittenText(outcome)));
    }
    // The results are held only once every write has succeeded.
    if (request.json) HoldJsonResult(QJsonObject{{"parameters", results}});
    return kExitDone;
}

}  // namespace tarvo::cli
