// report FILE.html: the commissioning report the window prints, as HTML;
// with --address LIST and a name pattern, one per module.
#include <QJsonObject>

#include "CliTexts.h"
#include "ConfigRun.h"
#include "Console.h"
#include "ExitCodes.h"
#include "ModuleFiles.h"
#include "files/WholeFile.h"
#include "module/ConfigRead.h"
#include "texts/FailureTexts.h"
#include "texts/ReportHtml.h"

namespace tarvo::cli {

// Each module the lambda gets goes through the same steps: connect, read the whole configuration,
// render it as HTML, and write it to the name `nameOf` gives. Any step that fails ends that module
// with its exit code. `done` and `said` are filled only once the file is written.
int RunReport(const CliRequest& request, SignalContext& context) {
    return RunModuleFiles(
        request, context,
        [&](ConfigRun& run, const FileNameOf& nameOf, QJsonObject* done, QString* said) {
            // ConnectSession has already reported its failure through Fail, so only the code is
            // passed on here.
            if (const int code = ConnectSession(run.Session(), request, context); code != kExitDone)
                return code;
            ConfigReadResult read;
            ReadModuleConfig(run.Link(), run.Session().Info(), run.Session().Line(),
                             run.ReadOptions(), true, context, &read);
            // A failed read ends before any file is made, so no empty or partial report is left
            // behind.
            if (read.code != kConfigOk)
                return FailConfig(request, read.code,
                                  ReadFailureMessage(read.failure, LinkName(request.line)));
            // The name comes from the connected module's own info, which lets each module in a
            // list get a file of its own.
            const QString path = nameOf(run.Session().Info());
            const std::string html = CommissioningReportHtml(read.module, read.live);
            FileFailure written;
            if (!WriteWholeFile(path, QByteArray::fromStdString(html), &written))
                return Fail(request, kExitModule,
                            QStringLiteral("%1: %2").arg(
                                path, QString::fromStdString(FileFailureText(written))));
            *done = QJsonObject{{"file", path}, {"parameters", qint64(read.module.params.size())}};
            *said = CliText("ReportCommand", "调试报告已保存到 %1").arg(path);
            return kExitDone;
        });
}

}  // namespace tarvo::cli
