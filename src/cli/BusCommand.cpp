// bus: every module on the line of --port at its rate and parity, each found
// identified whole; --addresses limits the sweep, --csv keeps the list.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>

#include "CliSession.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "files/WholeFile.h"
#include "module/BusList.h"
#include "module/BusScan.h"
#include "module/ConfigTypes.h"
#include "module/ModuleScan.h"
#include "texts/BusTexts.h"
#include "texts/FailureTexts.h"

namespace tarvo::cli {
namespace {

// One found module as it goes into the result's modules array.
QJsonObject ModuleJson(const ModuleInfo& info) {
    return QJsonObject{{"address", info.slave},
                       {"identity", QString::fromStdString(IdentityText(info))},
                       {"firmware", info.firmware},
                       {"catalogue", QString::fromStdString(CatalogueName(info.firmware))},
                       {"channels", info.channelCount},
                       // Found by answering the sweep: online then.
                       {"state", QString::fromLatin1(BusStateWord(BusModuleState::Online))}};
}

}  // namespace

int RunBus(const CliRequest& request, SignalContext& context) {
    CliSession session(request);
    // The master is handed to the signal context before the bus is opened, as BusSession::Open
    // does too.
    context.SetMaster(&session.Master());
    QString message;
    if (const int code = session.OpenBus(&message); code != kExitDone)
        return Fail(request, code, message);

    std::vector<BusModule> modules;
    QJsonArray found, others;
    QElapsedTimer clock;
    clock.start();
    const BusScanSummary summary =
        ScanBus(session.Master(), &session, request.line, {request.addresses}, context,
                [&](const BusScanFind& find) {
                    // A find without a module is an answer that is not a module identified whole:
                    // it is reported as an other, on stderr or in the others array, and not kept.
                    if (!find.module) {
                        const QString text = QString::fromStdString(BusOtherSentence(find));
                        if (request.json)
                            others.append(QJsonObject{{"address", find.address}, {"text", text}});
                        else
                            PrintErr(text);
                        return;
                    }
                    // Kept for the catalogue check and the CSV list; in JSON mode nothing is
                    // printed per module.
                    modules.push_back(find.found);
                    if (request.json)
                        found.append(ModuleJson(find.found.info));
                    else
                        PrintOut(QString::fromStdString(BusModuleSentence(find.found.info)));
                });
    // The sweep's wall time, in seconds, goes into the result and the closing summary.
    const double seconds = clock.elapsed() / 1000.0;
    QJsonObject result{
        {"modules", found}, {"others", others}, {"probes", summary.probes}, {"seconds", seconds}};
    // When the found modules straddle catalogues the note goes into the result and, without
    // --json, to stderr.
    if (StraddlesCatalogues(modules)) {
        const QString straddle = QString::fromStdString(StraddleSentence());
        result.insert("straddles", straddle);
        if (!request.json) PrintErr(straddle);
    }
    // What was found before a cancel is kept too.
    if (!request.csvFile.isEmpty()) {
        FileFailure failure;
        const std::string csv = BusListCsv(modules);
        // A failed CSV write ends the run with kExitModule even after a cancel, and the result
        // gathered so far goes with the message.
        if (!WriteWholeFile(request.csvFile, QByteArray::fromStdString(csv), &failure))
            return Fail(request, kExitModule,
                        CliText("BusCommand", "无法写入 %1：%2")
                            .arg(request.csvFile, QString::fromStdString(FileFailureText(failure))),
                        result);
    }
    // Checked only after the CSV is written, so a cancel still keeps the list.
    if (summary.result == kScanCancelled) return Fail(request, kExitCancelled, {}, result);
    if (!request.json)
        PrintErr(
            QString::fromStdString(BusSummarySentence(summary.modules, summary.probes, seconds)));
    // A script asks "are the modules there?": none found is a failure it can test.
    if (summary.modules == 0)
        return Fail(request, kExitModule,
                    CliText("BusCommand", "总线上未找到仪表（%1个地址）").arg(summary.probes),
                    result);
    // Under --json the result is handed to HoldJsonResult only on success; every failure path
    // passes it to Fail instead.
    if (request.json) HoldJsonResult(result);
    return kExitDone;
}

}  // namespace tarvo::cli
