// restore FILE and diff FILE with --address LIST: one file onto several
// modules of a line, or several modules checked against it, module after
// module; a line per module as it ends and a summary line.
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include "BatchRecordOutput.h"
#include "CliSession.h"
#include "CliTexts.h"
#include "Commands.h"
#include "ConfigRun.h"
#include "Console.h"
#include "ExitCodes.h"
#include "Question.h"
#include "module/BatchRecord.h"
#include "module/ConfigSnapshot.h"
#include "module/LineApply.h"
#include "module/LineRunRecorder.h"
#include "record/BatchRecordFile.h"
#include "texts/CompareTexts.h"
#include "texts/LineApplyTexts.h"

namespace tarvo::cli {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QJsonArray ParamsJson(const std::vector<ConfigParam>& params) {
    QJsonArray list;
    for (const ConfigParam& param : params) list.append(ConfigParamJson(param));
    return list;
}

QJsonObject DifferenceJson(const ConfigDifference& d) {
    return QJsonObject{{"page", Q(d.group)},
                       {"name", Q(d.name)},
                       {"address", 2 * d.address},
                       {"module", Q(DifferenceSideText(d, true))},
                       {"file", Q(DifferenceSideText(d, false))}};
}

QJsonObject OutcomeJson(const LineModuleOutcome& o, LineWork work, const std::string& linkName) {
    QJsonArray differences;
    for (const ConfigDifference& d : o.differences) differences.append(DifferenceJson(d));
    QJsonObject json{{"address", o.address},
                     {"identity", Q(IdentityText(o.info))},
                     {"firmware", o.info.firmware},
                     {"channels", o.info.channelCount},
                     {"result", QString::fromLatin1(LineResultKey(o.result))},
                     {"text", Q(LineOutcomeSentence(o, work, linkName))},
                     {"differences", differences},
                     {"startedAt", Q(o.startedAt)},
                     {"endedAt", Q(o.endedAt)}};
    if (!o.report.items.empty() || o.result == LineModuleResult::Confirmed ||
        o.result == LineModuleResult::Incomplete) {
        json.insert("written", o.Written());
        json.insert("confirmed", o.Confirmed());
        json.insert("unconfirmed", ParamsJson(o.Unconfirmed()));
    }
    return json;
}

// Says each module's outcome as it ends, and its differences; keeps each
// sentence for the batch record's rows (the recorder keeps the rows).
class Progress final : public ILineProgress {
  public:
    Progress(const CliRequest& request, LineWork work)
        : request_(request), linkName_(LinkName(request.line)), work_(work) {}
    void ModuleBegins(int, int, uint8_t) override {}
    void ModuleEnds(const LineModuleOutcome& o) override {
        modules_.append(OutcomeJson(o, work_, linkName_));
        results.push_back(LineOutcomeSentence(o, work_, linkName_));
        if (request_.json) return;
        PrintOut(Q(results.back()));
        if (work_ != LineWork::Check) return;
        // Address, parameter, its address as the pages show it, the
        // module's value, the file's: as diff of one module, the module's
        // address first.
        for (const ConfigDifference& d : o.differences)
            PrintOut(QStringLiteral("%1\t%2/%3\t%4\t%5\t%6")
                         .arg(o.address)
                         .arg(Q(d.group), Q(d.name))
                         .arg(2 * d.address)
                         .arg(Q(DifferenceSideText(d, true)), Q(DifferenceSideText(d, false))));
    }
    const QJsonArray& Modules() const { return modules_; }
    std::vector<std::string> results;

  private:
    const CliRequest& request_;
    const std::string linkName_;
    const LineWork work_;
    QJsonArray modules_;
};

// The run's batch record (--batch-record): the recorder's rows, with the
// file's name and SHA-256, each in the words the run printed. Empty when
// written or not asked for, else why.
QString KeepBatchRecord(const CliRequest& request, const LineRunRecorder& recorder,
                        const QString& path, const std::vector<std::string>& results) {
    if (request.batchRecordFile.isEmpty()) return {};
    BatchRecord record = recorder.Record(path.toStdString(), FileSha256(path));
    for (size_t i = 0; i < record.rows.size() && i < results.size(); ++i)
        record.rows[i].result = results[i];
    return WriteBatchRecordOf(request, record);
}

QString AddressList(const std::vector<uint8_t>& addresses) {
    QStringList list;
    for (const uint8_t a : addresses) list << QString::number(a);
    return list.join(',');
}

bool Any(const std::vector<LineModuleOutcome>& outcomes, LineModuleResult result) {
    for (const LineModuleOutcome& o : outcomes)
        if (o.result == result) return true;
    return false;
}

// A cancel ends the run with 4; a module that was skipped, could not be read
// or was left incomplete with 1 (a module not done is a failure, not a
// partial restore: exit 6 says everything sent was confirmed); else
// `otherwise`.
int ExitOf(const std::vector<LineModuleOutcome>& outcomes, int otherwise) {
    if (Any(outcomes, LineModuleResult::Cancelled)) return kExitCancelled;
    if (Any(outcomes, LineModuleResult::Skipped) || Any(outcomes, LineModuleResult::Unread) ||
        Any(outcomes, LineModuleResult::Incomplete))
        return kExitModule;
    return otherwise;
}

using ModulesWork = std::vector<LineModuleOutcome> (*)(TModbusMaster&, ICaller*, const BusLine&,
                                                       const std::vector<uint8_t>&,
                                                       const ConfigSnapshot&,
                                                       const LineApplyOptions&, IOperationContext&,
                                                       ILineProgress*);

// Reads the file (before anything touches the port), asks when `question`
// is not empty, opens the line as a bus session does, runs `run` over the
// modules and ends with the summary. `exitOf` turns the outcomes into the
// exit code.
int RunOverModules(const CliRequest& request, SignalContext& context, LineWork work,
                   ModulesWork run, const QString& question,
                   int (*exitOf)(const std::vector<LineModuleOutcome>&)) {
    const QString path = request.arguments.front();
    ConfigSnapshot file;
    if (const int code = ReadConfigArgument(request, path, &file); code != kExitDone) return code;
    if (!question.isEmpty()) {
        const Answer answer = AskYesNo(question, context);
        if (answer == Answer::Cancelled) return Fail(request, kExitCancelled, {});
        if (answer == Answer::No)
            return Fail(request, kExitDeclined,
                        CliText("LineConfigCommands", "未写入：未确认，没有写入任何参数"));
    }
    CliSession session(request);
    context.SetMaster(&session.Master());
    QString message;
    if (const int code = session.OpenBus(&message); code != kExitDone)
        return Fail(request, code, message);
    LineApplyOptions options;
    options.restore.includeCalibration = request.withCalibration;
    options.accessCode = request.code;
    Progress progress(request, work);
    // The channels are read once per module only for the record.
    LineRunRecorder recorder(work == LineWork::Apply ? BatchKind::Apply : BatchKind::Check,
                             session.Master(), &session, request.code,
                             !request.batchRecordFile.isEmpty(), &progress);
    const std::vector<LineModuleOutcome> outcomes =
        run(session.Master(), &session, request.line, request.moduleAddresses, file, options,
            context, &recorder);
    const QString recordFailure = KeepBatchRecord(request, recorder, path, progress.results);
    const QString summary = Q(LineSummarySentence(outcomes));
    const QJsonObject result{{"file", path}, {"modules", progress.Modules()}, {"summary", summary}};
    const int code = exitOf(outcomes);
    if (!request.json) PrintOut(summary);
    if (!recordFailure.isEmpty() && code != kExitCancelled) {
        if (code != kExitDone && code != kExitDifferences)
            PrintErr(recordFailure);
        else
            return Fail(request, kExitModule, recordFailure, result);
    }
    if (code == kExitDone || code == kExitDifferences) {
        if (request.json) HoldJsonResult(result);
        return code;
    }
    QString why;
    if (code == kExitPartial)
        why = CliText("LineConfigCommands", "部分未恢复：有仪表的文件值未写入（见上）");
    else if (code == kExitModule)
        why = CliText("LineConfigCommands", "有仪表被跳过、未读取或未完成（见上）");
    return Fail(request, code, why, result);
}

int RestoreExit(const std::vector<LineModuleOutcome>& outcomes) {
    bool unapplied = false;
    for (const LineModuleOutcome& o : outcomes) unapplied = unapplied || !o.differences.empty();
    return ExitOf(outcomes, unapplied ? kExitPartial : kExitDone);
}

int DiffExit(const std::vector<LineModuleOutcome>& outcomes) {
    return ExitOf(outcomes,
                  Any(outcomes, LineModuleResult::Differs) ? kExitDifferences : kExitDone);
}

}  // namespace

int RunRestoreLine(const CliRequest& request, SignalContext& context) {
    const QString question =
        request.yes ? QString()
                    : CliText("LineConfigCommands", "把 %1 写入 %2 个仪表（地址 %3）？")
                          .arg(request.arguments.front())
                          .arg(request.moduleAddresses.size())
                          .arg(AddressList(request.moduleAddresses));
    return RunOverModules(request, context, LineWork::Apply, ApplyFileToModules, question,
                          RestoreExit);
}

int RunDiffLine(const CliRequest& request, SignalContext& context) {
    return RunOverModules(request, context, LineWork::Check, CheckModulesAgainstFile, {}, DiffExit);
}

}  // namespace tarvo::cli
