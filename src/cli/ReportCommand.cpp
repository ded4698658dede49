// report FILE.html: the commissioning report the window prints, as HTML.
#include <QJsonObject>

#include "ConfigRun.h"
#include "Console.h"
#include "ExitCodes.h"
#include "module/CommissioningReport.h"
#include "module/WholeFile.h"

namespace tarvo::cli {

int RunReport(const CliRequest& request, SignalContext& context) {
    const QString path = request.arguments.front();
    ConfigRun run(request, context);
    if (const int code = run.ReadModule(); code != kExitDone) return code;
    const ModuleInfo& info = run.Session().Info();
    std::vector<LiveValue> live;
    std::string error;
    if (ReadLiveValues(run.Link(), info.channelCount, info.decimals.data(), &live, &error) !=
        kConfigOk)
        return Fail(request, kExitModule, QString::fromStdString(error));
    const std::string html = CommissioningReportHtml(run.Module(), live);
    if (!WriteWholeFile(path, QByteArray::fromStdString(html), &error))
        return Fail(request, kExitModule,
                    QStringLiteral("%1: %2").arg(path, QString::fromStdString(error)));
    if (request.json)
        PrintJson(QJsonObject{{"file", path}, {"parameters", qint64(run.Module().params.size())}});
    else
        PrintOut(QStringLiteral("调试报告已保存到 %1").arg(path));
    return kExitDone;
}

}  // namespace tarvo::cli
