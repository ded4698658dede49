// restore FILE: the window's restore: the plan first (what differs and may be
// written, what is skipped and why), then, once confirmed, each write read
// back.
#include <unistd.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <cstdio>

#include "CliTexts.h"
#include "ConfigRun.h"
#include "Console.h"
#include "ExitCodes.h"
#include "module/ConfigRestore.h"
#include "texts/FailureTexts.h"
#include "texts/LineTexts.h"
#include "texts/RestoreTexts.h"

namespace tarvo::cli {
namespace {

// Turns the texts of the restore plan, which are std::string, into QString for printing and JSON.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Names a parameter as group and name joined by a slash, for example group "Comm" and name "Baud"
// give "Comm/Baud".
QString Label(const ConfigParam& param) {
    return Q(param.group) + '/' + Q(param.name);
}

// Prints one tab-separated line for each write, showing the module's current text and then the
// file's text, and one line for each skip with its reason. The address is printed doubled, so
// register address 10 shows as 20.
void PrintPlan(const RestorePlan& plan) {
    for (const RestoreWrite& write : plan.writes)
        PrintOut(CliText("RestoreCommand", "写入\t%1\t%2\t%3 -> %4")
                     .arg(Label(write.param))
                     .arg(2 * write.param.address)
                     .arg(Q(write.moduleText), Q(write.param.text)));
    for (const RestoreSkip& skip : plan.skipped)
        PrintOut(CliText("RestoreCommand", "跳过\t%1\t%2\t%3")
                     .arg(Label(skip.param))
                     .arg(2 * skip.param.address)
                     .arg(Q(SkipReasonText(skip.reason))));
    // The settings sentence appears only when the plan changes the line, so the user sees how the
    // module will answer once it is written.
    if (plan.lineChanges)
        PrintOut(CliText("RestoreCommand", "写入后的通讯设置：") +
                 Q(ModuleSettingsSentence(plan.newLine.format, plan.newAddress)));
}

// Gives the same plan as PlanJson produces for --json: each write carries the module's and the
// file's texts and whether it cuts the link, and each skip carries its reason.
QJsonObject PlanJson(const RestorePlan& plan) {
    QJsonArray writes;
    for (const RestoreWrite& write : plan.writes) {
        QJsonObject o = ConfigParamJson(write.param);
        o.insert("module", Q(write.moduleText));
        o.insert("file", Q(write.param.text));
        o.insert("cutsLink", write.cutsLink);
        writes.append(o);
    }
    QJsonArray skipped;
    for (const RestoreSkip& skip : plan.skipped) {
        QJsonObject o = ConfigParamJson(skip.param);
        o.insert("reason", Q(SkipReasonText(skip.reason)));
        skipped.append(o);
    }
    QJsonArray warnings;
    for (const RestoreWarning& warning : plan.warnings)
        warnings.append(Q(RestoreWarningText(warning)));
    QJsonObject o{{"writes", writes}, {"skipped", skipped}, {"warnings", warnings}};
    if (plan.lineChanges) {
        const BusLine& line = plan.newLine;
        // `newLine` is present only when the plan changes the line settings, and its parity is a
        // one-character string.
        o.insert("newLine",
                 QJsonObject{{"address", plan.newAddress},
                             {"baud", qint64(line.format.baudRate)},
                             {"parity", QString(QChar(ParityLetter(line.format.parity)))},
                             {"stop", line.format.stopBits}});
    }
    return o;
}

// Any state not listed here, including one still unset, shows as "pending".
const char* StateName(WriteState state) {
    switch (state) {
        case WriteState::Verified:
            return "verified";
        case WriteState::Written:
            return "written";
        case WriteState::NotReadBack:
            return "unverified";
        case WriteState::Sent:
            return "sent";
        case WriteState::Failed:
            return "failed";
        default:
            return "pending";
    }
}

// A cancel is kept apart from a no because they end with different exit codes, kExitCancelled and
// kExitDeclined.
enum class Answer { Yes, No, Cancelled };

// Plain yes in either language: y, yes, 是, 是的, 好, 对, 确定, 确认.
bool IsYes(const QString& typed) {
    static const QStringList yes = {"y", "yes", "是", "是的", "好", "对", "确定", "确认"};
    // The typed line is trimmed and lowercased first, so "  YES\n" from fgets matches; anything
    // else, an empty line included, is not a yes.
    return yes.contains(typed.trimmed().toLower());
}

Answer Ask(const RestorePlan& plan, const SignalContext& context) {
    // The question goes to stderr and is flushed before the blocking read, so stdout holds only
    // the plan and the prompt shows before input is awaited.
    std::fprintf(stderr, "%s %s ", RestoreConfirmText(plan).c_str(),
                 CliText("RestoreCommand", "[y/N]").toUtf8().constData());
    std::fflush(stderr);
    char answer[64] = {};
    // Ctrl-C at the question interrupts the read: a cancel, not a no.
    const bool read = std::fgets(answer, sizeof answer, stdin) != nullptr;
    // The cancel is checked before the answer, so a signal that came after a typed "y" still ends
    // the run as cancelled.
    if (context.Cancelled()) return Answer::Cancelled;
    // End of input, where fgets returns null, counts as a no, so nothing is written.
    return read && IsYes(QString::fromUtf8(answer)) ? Answer::Yes : Answer::No;
}

// Ends a restore that wrote what it could: done, or partial when `unapplied`
// values of the file were not written.
int Unapplied(const CliRequest& request, int unapplied, const QJsonObject& result) {
    // Nothing was left unapplied, so the run ends done, with the result held for the JSON document
    // when --json is given.
    if (unapplied == 0) {
        if (request.json) HoldJsonResult(result);
        return kExitDone;
    }
    return Fail(request, kExitPartial, Q(RestorePartialText(unapplied)), result);
}

}  // namespace

// Without --yes or --dry-run, Ask has to read an answer; when stdin is no terminal, CheckBeforeRun
// refuses the run before the port is touched.
bool RestoreNeedsTerminal(const CliRequest& request) {
    return !request.yes && !request.dryRun && ::isatty(STDIN_FILENO) == 0;
}

int RunRestore(const CliRequest& request, SignalContext& context) {
    if (LineConfigRun(request)) return RunLineRestore(request, context);
    // The file argument is read before connecting, so an unreadable file fails without any traffic
    // on the line.
    const QString path = request.arguments.front();
    ConfigSnapshot file;
    if (const int code = ReadConfigArgument(request, path, &file); code != kExitDone) return code;
    ConfigRun run(request, context);
    if (const int code = ConnectSession(run.Session(), request, context); code != kExitDone)
        return code;
    const std::string linkName = LinkName(request.line);
    RestoreOptions options;
    options.includeCalibration = request.withCalibration;
    RestorePlan plan;
    ReadFailure failure;
    // PrepareRestore compares the file with the module and fills `plan`; on a read failure it
    // fills `failure` instead.
    const int32_t prepared =
        PrepareRestore(run.Link(), run.Session().Info(), run.Session().Line(), file, options,
                       run.ReadOptions(), context, &plan, &failure);
    // A refusal means the file cannot be restored to this module at all; `plan.refusal` says why,
    // and the message is prefixed with the file's path.
    if (prepared == kConfigRefused) {
        return Fail(request, kExitModule,
                    QStringLiteral("%1: %2").arg(path, Q(RestoreRefusalText(plan.refusal))));
    }
    if (prepared != kConfigOk)
        return FailConfig(request, prepared, Q(ReadFailureText(failure, linkName)));
    for (const RestoreWarning& warning : plan.warnings)
        PrintErr(CliText("RestoreCommand", "警告：") + Q(RestoreWarningText(warning)));

    // With --json the plan, the results and any error go into one document.
    QJsonObject result = PlanJson(plan);
    // The unapplied count is taken from the plan before any write, so a dry run reports it too.
    const int unapplied = UnappliedCount(plan);
    result.insert("unapplied", unapplied);
    result.insert("dryRun", request.dryRun);
    // With --json, stdout holds only the document, so the plan is printed as text only without it.
    if (!request.json) PrintPlan(plan);
    if (plan.writes.empty() && !request.json)
        PrintOut(CliText("RestoreCommand", "没有需要写入的参数"));
    // A dry run stops after the plan and ends done even when values would stay unapplied.
    if (request.dryRun) {
        if (request.json) HoldJsonResult(result);
        return kExitDone;
    }
    // With nothing to write, no question is asked, and the run ends done or partial depending on
    // the skips.
    if (plan.writes.empty()) return Unapplied(request, unapplied, result);
    if (!request.yes) {
        const Answer answer = Ask(plan, context);
        if (answer == Answer::Cancelled) return Fail(request, kExitCancelled, {}, result);
        if (answer == Answer::No)
            return Fail(request, kExitDeclined,
                        CliText("RestoreCommand", "未恢复：未确认，没有写入任何参数"), result);
    }

    // From here on the restore writes; each item of the report gives one write's final state and
    // detail.
    const RestoreReport report = ExecuteRestore(run.Link(), plan, context);
    QJsonArray items;
    for (const RestoreItem& item : report.items) {
        QJsonObject o = ConfigParamJson(item.param);
        o.insert("state", StateName(item.state));
        o.insert("detail", Q(RestoreItemDetailText(item, linkName)));
        items.append(o);
    }
    result.insert("results", items);
    if (!request.json) PrintOut(Q(RestoreReportText(report, linkName)));
    // When the restore stopped, the results gathered so far are held first, so the JSON document
    // shows which writes went through.
    if (report.result != kConfigOk) {
        if (request.json) HoldJsonResult(result);
        return FailConfig(request, report.result, CliText("RestoreCommand", "恢复未完成（见上）"));
    }
    // The final count comes from the report, not the plan, since writes that failed add to it.
    return Unapplied(request, report.unapplied, result);
}

}  // namespace tarvo::cli
