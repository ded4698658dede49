// report FILE.html: the commissioning report the window prints, as HTML.
#include <QJsonObject>

#include "CliTexts.h"
#include "ConfigRun.h"
#include "Console.h"
#include "ExitCodes.h"
#include "files/WholeFile.h"
#include "module/LiveValues.h"
#include "texts/FailureTexts.h"
#include "texts/ReportHtml.h"

namespace tarvo::cli {

int RunReport(const CliRequest& request, SignalContext& context) {
    const QString path = request.arguments.front();
    ConfigRun run(request, context);
    if (const int code = run.ReadModule(); code != kExitDone) return code;
    const ModuleInfo& info = run.Session().Info();
    std::vector<LiveValue> live;
    ReadFailure failure;
    const int32_t read =
        ReadLiveValues(run.Link(), info.channelCount, info.decimals.data(), &live, &failure);
    if (read != kConfigOk)
        return FailConfig(request, read, ReadFailureMessage(failure, LinkName(request.line)));
    const std::string html = CommissioningReportHtml(run.Module(), live);
    FileFailure written;
    if (!WriteWholeFile(path, QByteArray::fromStdString(html), &written))
        return Fail(
            request, kExitModule,
            QStringLiteral("%1: %2").arg(path, QString::fromStdString(FileFailureText(written))));
    if (request.json)
        HoldJsonResult(
            QJsonObject{{"file", path}, {"parameters", qint64(run.Module().params.size())}});
    else
        PrintOut(CliText("ReportCommand", "调试报告已保存到 %1").arg(path));
    return kExitDone;
}

}  // namespace tarvo::cli
