// restore FILE: the window's restore: the plan first (what differs and may be
// written, what is skipped and why), then, once confirmed, each write read
// back.
#include <unistd.h>

#include <QJsonArray>
#include <QJsonObject>
#include <cstdio>

#include "CliTexts.h"
#include "ConfigRun.h"
#include "Console.h"
#include "ExitCodes.h"
#include "module/ConfigRestore.h"
#include "texts/FailureTexts.h"
#include "texts/RestoreTexts.h"

namespace tarvo::cli {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QString Label(const ConfigParam& param) {
    return Q(param.group) + '/' + Q(param.name);
}

QString NewLineText(const ModuleLine& line) {
    return CliText("RestoreCommand", "地址%1，%2 bit/s，8%3%4")
        .arg(line.address)
        .arg(line.format.baudRate)
        .arg(QChar(ParityLetter(line.format.parity)))
        .arg(line.format.stopBits);
}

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
    if (plan.lineChanges)
        PrintOut(CliText("RestoreCommand", "写入后的通讯设置：") + NewLineText(plan.newLine));
}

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
        const ModuleLine& line = plan.newLine;
        o.insert("newLine",
                 QJsonObject{{"address", line.address},
                             {"baud", qint64(line.format.baudRate)},
                             {"parity", QString(QChar(ParityLetter(line.format.parity)))},
                             {"stop", line.format.stopBits}});
    }
    return o;
}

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

bool Confirmed(const RestorePlan& plan) {
    std::fprintf(stderr, "%s [y/N] ", RestoreConfirmText(plan).c_str());
    std::fflush(stderr);
    char answer[16] = {};
    if (std::fgets(answer, sizeof answer, stdin) == nullptr) return false;
    return answer[0] == 'y' || answer[0] == 'Y';
}

}  // namespace

bool RestoreNeedsTerminal(const CliRequest& request) {
    return !request.yes && !request.dryRun && ::isatty(STDIN_FILENO) == 0;
}

int RunRestore(const CliRequest& request, SignalContext& context) {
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
    const int32_t prepared =
        PrepareRestore(run.Link(), run.Session().Info(), run.Session().Line(), file, options,
                       run.ReadOptions(), context, &plan, &failure);
    if (prepared == kConfigRefused) {
        return Fail(request, kExitModule,
                    QStringLiteral("%1: %2").arg(path, Q(RestoreRefusalText(plan.refusal))));
    }
    if (prepared != kConfigOk)
        return FailConfig(request, prepared, Q(ReadFailureText(failure, linkName)));
    for (const RestoreWarning& warning : plan.warnings)
        PrintErr(CliText("RestoreCommand", "警告：") + Q(RestoreWarningText(warning)));

    QJsonObject result = PlanJson(plan);
    if (!request.json) PrintPlan(plan);
    if (request.dryRun || plan.writes.empty()) {
        if (request.json) {
            result.insert("dryRun", request.dryRun);
            PrintJson(result);
        } else if (plan.writes.empty()) {
            PrintOut(CliText("RestoreCommand", "没有需要写入的参数"));
        }
        return kExitDone;
    }
    if (!request.yes && !Confirmed(plan))
        return Fail(request, kExitDeclined,
                    CliText("RestoreCommand", "未恢复：未确认，没有写入任何参数"));

    const RestoreReport report = ExecuteRestore(run.Link(), plan, context);
    if (request.json) {
        QJsonArray items;
        for (const RestoreItem& item : report.items) {
            QJsonObject o = ConfigParamJson(item.param);
            o.insert("state", StateName(item.state));
            o.insert("detail", Q(RestoreItemDetailText(item, linkName)));
            items.append(o);
        }
        result.insert("results", items);
        PrintJson(result);
    } else {
        PrintOut(Q(RestoreReportText(report, linkName)));
    }
    if (report.result == kConfigOk) return kExitDone;
    return FailConfig(request, report.result, CliText("RestoreCommand", "恢复未完成（见上）"));
}

}  // namespace tarvo::cli
