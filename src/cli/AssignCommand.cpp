// assign: gives the module at --from the address --to (or the next free
// one), proving the target free before and the module there after; with
// --rate / --new-parity moves it to those settings and follows it there.
// --batch-record keeps the run's row as CSV and HTML.
#include <QJsonArray>
#include <QJsonObject>

#include "BatchRecordOutput.h"
#include "CliSession.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "module/AssignAddress.h"
#include "module/BatchRecord.h"
#include "module/ConfigSnapshot.h"
#include "module/LineChange.h"
#include "texts/BusTexts.h"
#include "texts/LineTexts.h"

namespace tarvo::cli {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// State passed from the address step to the line change and on to RunAssign; done starts true so
// that a run with no address step still lets the line change go ahead.
struct AssignRun {
    BatchRow row;
    QStringList said;  // the outcome's sentences, in order
    QJsonObject json;
    bool done = true;
    bool cancelled = false;
    // Each step overwrites this; zero makes RunAssign skip reading the channels.
    uint8_t healthAt = 0;  // where the module answers now, 0 when unknown
};

// Runs the address assignment and fills every part of the run from its outcome: the batch row, one
// sentence, the JSON fields, and where the module now answers.
void RunAddress(const CliRequest& request, CliSession& session, SignalContext& context,
                AssignRun* run) {
    const AssignRequest assign{request.assignFrom, request.assignTo, request.addresses,
                               request.code};
    const AssignOutcome out =
        AssignAddress(session.Master(), &session, request.line, assign, context);
    run->row = BatchRowOfAssign(request.assignFrom, out);
    run->said << Q(AssignOutcomeSentence(request.assignFrom, out));
    run->json.insert("to", out.to);
    run->json.insert("written", out.written);
    run->json.insert("identity", Q(IdentityText(out.before)));
    run->done = out.result == kAssignOk;
    run->cancelled = out.result == kAssignCancelled;
    run->healthAt = AssignedModuleAddress(request.assignFrom, out);
}

void RunLineChange(const CliRequest& request, CliSession& session, SignalContext& context,
                   AssignRun* run) {
    // After an address step the module is wherever that step left it (healthAt); without one it is
    // still at --from.
    const uint8_t address = request.assignAddress ? run->healthAt : request.assignFrom;
    // The module just left --from: it is no other module of the line.
    std::vector<uint8_t> others;
    for (const uint8_t a : request.addresses)
        if (a != request.assignFrom) others.push_back(a);
    const LineChangeRequest change{address, request.assignRate, request.assignParity, others,
                                   request.code};
    const LineChangeOutcome out =
        FollowToNewLine(session.Master(), &session, request.line, change, context);
    AddLineChange(address, out, request.assignAddress, &run->row);
    run->said << Q(LineChangeOutcomeSentence(address, out));
    // The warning about modules left at the old line goes to stderr only; it is not one of the
    // run's sentences.
    if (const std::string warning = OthersStaySentence(out, request.line); !warning.empty())
        PrintErr(Q(warning));
    run->json.insert("line", Q(LineFormatSentence(out.lineNow.format)));
    run->json.insert("lineWrites", out.written);
    // The identity is stored here only when the address step has not stored it already.
    if (!request.assignAddress) run->json.insert("identity", Q(IdentityText(out.before)));
    QJsonArray stay;
    for (const uint8_t a : out.othersAtOld) stay.append(a);
    run->json.insert("othersAtOldLine", stay);
    // Replaces the address step's done and cancelled flags; this function is only reached when
    // that step succeeded or did not run.
    run->done = out.result == kLineChangeOk;
    run->cancelled = out.result == kLineChangeCancelled;
    run->healthAt = MovedModuleAddress(address, out);
}

}  // namespace

int RunAssign(const CliRequest& request, SignalContext& context) {
    CliSession session(request);
    context.SetMaster(&session.Master());
    QString message;
    // A port that cannot be opened fails at once, before any record is started or written.
    if (const int code = session.Open(&message); code != kExitDone)
        return Fail(request, code, message);
    BatchRecord record;
    record.kind = BatchKind::Assign;
    record.startedAt = NowIsoWithOffset();
    AssignRun run;
    run.json.insert("from", request.assignFrom);
    if (request.assignAddress) RunAddress(request, session, context, &run);
    // The line changes only when a rate is nonzero or a parity is given, and only if the address
    // step, when there was one, succeeded.
    const bool moves = request.assignRate != 0 || request.assignParity.has_value();
    if (moves && run.done) RunLineChange(request, session, context, &run);
    // The channels once, where the module is known to answer now.
    if (run.healthAt != 0 && !context.Cancelled())
        ReadRowHealth(ModuleLink{session.Master(), &session, run.healthAt, request.code}, &run.row);
    run.row.startedAt = record.startedAt;
    run.row.endedAt = record.endedAt = NowIsoWithOffset();
    // The row's result joins the sentences with a full-width semicolon; the printed text joins
    // them with newlines.
    run.row.result = run.said.join(QStringLiteral("；")).toStdString();
    record.rows.push_back(run.row);
    const QString text = run.said.join('\n');
    run.json.insert("text", text);
    run.json.insert("success", run.row.success);
    // The record is written whatever the outcome; an empty string means writing it succeeded.
    const QString recordFailure = WriteBatchRecordOf(request, record);
    // Cancellation wins over every other outcome, and its message is the record failure, which may
    // be empty.
    if (run.cancelled) return Fail(request, kExitCancelled, recordFailure, run.json);
    if (!run.done) {
        if (!recordFailure.isEmpty()) PrintErr(recordFailure);
        return Fail(request, kExitModule, text, run.json);
    }
    // The module work succeeded but the record could not be written: the outcome is still printed,
    // and the exit code reports a module failure.
    if (!recordFailure.isEmpty()) {
        PrintOut(text);
        return Fail(request, kExitModule, recordFailure, run.json);
    }
    if (request.json)
        HoldJsonResult(run.json);
    else
        PrintOut(text);
    return kExitDone;
}

}  // namespace tarvo::cli
