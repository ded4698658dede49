// restore FILE --yes and diff FILE with --address LIST: the file applied to,
// or compared with, each module of the list in turn (the communication rows
// left out), one line per module, each difference naming module and
// parameter; --batch-record keeps a row per module.
#include <QJsonArray>
#include <QJsonObject>

#include "BatchRecordOutput.h"
#include "CliSession.h"
#include "CliTexts.h"
#include "Commands.h"
#include "ConfigRun.h"
#include "Console.h"
#include "ExitCodes.h"
#include "module/BatchRecord.h"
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

// Each module's line as its work ends (its row and channels are the
// recorder's).
class LineReport final : public ILineProgress {
  public:
    explicit LineReport(const CliRequest& request) : request_(request) {}
    void ModuleBegins(int, int, uint8_t) override {}
    void ModuleEnds(const LineModuleOutcome& outcome) override {
        results.push_back(LineModuleSentence(outcome, LinkName(request_.line)));
        if (!request_.json)
            PrintOut(QStringLiteral("%1\t%2").arg(outcome.address).arg(Q(results.back())));
    }
    std::vector<std::string> results;

  private:
    const CliRequest& request_;
};

struct LineRun {
    std::vector<LineModuleOutcome> outcomes;
    BatchRecord record;
    QString recordFailure;
};

int RunLine(const CliRequest& request, SignalContext& context, BatchKind kind, LineRun* run) {
    const QString path = request.arguments.front();
    ConfigSnapshot file;
    if (const int code = ReadConfigArgument(request, path, &file); code != kExitDone) return code;
    CliSession session(request);
    context.SetMaster(&session.Master());
    QString message;
    if (const int code = session.OpenBus(&message); code != kExitDone)
        return Fail(request, code, message);
    LineApplyOptions options;
    options.restore.includeCalibration = request.withCalibration;
    options.accessCode = request.code;
    LineReport report(request);
    // The channels are read once per module only for the record.
    LineRunRecorder recorder(kind, session.Master(), &session, request.code,
                             !request.batchRecordFile.isEmpty(), &report);
    const auto work = kind == BatchKind::Apply ? ApplyFileToModules : CheckModulesAgainstFile;
    const std::vector<uint8_t> addresses = request.moduleAddresses.empty()
                                               ? std::vector<uint8_t>{request.address}
                                               : request.moduleAddresses;
    run->outcomes = work(session.Master(), &session, request.line, addresses, file, options,
                         context, &recorder);
    run->record = recorder.Record(path.toStdString(), FileSha256(path));
    for (size_t i = 0; i < run->record.rows.size(); ++i)
        run->record.rows[i].result = report.results[i];
    run->recordFailure = WriteBatchRecordOf(request, run->record);
    return kExitDone;
}

// The command's end: the worst of the modules' outcomes, then the record.
int Finish(const CliRequest& request, const LineRun& run, int exit, const QJsonObject& result) {
    for (const LineModuleOutcome& o : run.outcomes)
        if (o.result == LineModuleResult::Cancelled)
            return Fail(request, kExitCancelled, {}, result);
    if (!run.recordFailure.isEmpty()) return Fail(request, kExitModule, run.recordFailure, result);
    if (exit == kExitModule)
        return Fail(request, kExitModule,
                    CliText("LineConfigCommands", "并非每台仪表都已完成（见上）"), result);
    if (request.json) HoldJsonResult(result);
    return exit;
}

QJsonObject ModuleJson(const LineModuleOutcome& o, const BatchRow& row) {
    return QJsonObject{{"address", o.address},   {"identity", Q(row.identity)},
                       {"written", row.written}, {"confirmed", row.confirmed},
                       {"success", row.success}, {"text", Q(row.result)}};
}

}  // namespace

int RunLineRestore(const CliRequest& request, SignalContext& context) {
    LineRun run;
    if (const int code = RunLine(request, context, BatchKind::Apply, &run); code != kExitDone)
        return code;
    int exit = kExitDone;
    QJsonArray modules;
    for (size_t i = 0; i < run.outcomes.size(); ++i) {
        const LineModuleOutcome& o = run.outcomes[i];
        modules.append(ModuleJson(o, run.record.rows[i]));
        if (!run.record.rows[i].success)
            exit = kExitModule;
        else if (!o.differences.empty() && exit == kExitDone)
            exit = kExitPartial;  // written and confirmed, values of the file left unapplied
    }
    return Finish(request, run, exit, QJsonObject{{"modules", modules}});
}

int RunLineDiff(const CliRequest& request, SignalContext& context) {
    LineRun run;
    if (const int code = RunLine(request, context, BatchKind::Check, &run); code != kExitDone)
        return code;
    bool differs = false, failed = false;
    QJsonArray modules;
    for (size_t i = 0; i < run.outcomes.size(); ++i) {
        const LineModuleOutcome& o = run.outcomes[i];
        QJsonArray differences;
        for (const ConfigDifference& d : o.differences) {
            const QString module = Q(DifferenceSideText(d, true));
            const QString inFile = Q(DifferenceSideText(d, false));
            differences.append(QJsonObject{{"page", Q(d.group)},
                                           {"name", Q(d.name)},
                                           {"address", 2 * d.address},
                                           {"module", module},
                                           {"file", inFile}});
            if (!request.json)
                PrintOut(QStringLiteral("%1\t%2/%3\t%4\t%5\t%6")
                             .arg(o.address)
                             .arg(Q(d.group), Q(d.name))
                             .arg(2 * d.address)
                             .arg(module, inFile));
        }
        QJsonObject m = ModuleJson(o, run.record.rows[i]);
        m.insert("differences", differences);
        modules.append(m);
        differs = differs || o.result == LineModuleResult::Differs;
        failed = failed ||
                 (o.result != LineModuleResult::Differs && o.result != LineModuleResult::Confirmed);
    }
    const int exit = failed ? kExitModule : differs ? kExitDifferences : kExitDone;
    return Finish(request, run, exit, QJsonObject{{"modules", modules}});
}

}  // namespace tarvo::cli
