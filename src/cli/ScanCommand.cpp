// scan: the window's module search on the port of --port: every line setting
// of the search order at address 1 and at --address, or at every address.
#include <QJsonArray>
#include <QJsonObject>

#include "CliSession.h"
#include "CliTexts.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "module/ModuleScan.h"
#include "texts/LineTexts.h"

namespace tarvo::cli {
namespace {

// Shows raw reply bytes as uppercase hex separated by spaces, for example {0x01, 0xAB} gives "01
// AB".
QString Hex(const std::vector<uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))
        .toHex(' ')
        .toUpper();
}

// A find that is a module carries its firmware, while any other device carries its raw reply in
// hex instead.
QJsonObject FindJson(const ScanFind& find) {
    QJsonObject o{{"module", find.module},
                  {"address", find.address},
                  {"baud", qint64(find.line.baudRate)},
                  {"parity", ParityWord(find.line.parity)},
                  {"stop", find.line.stopBits},
                  {"identity", QString::fromStdString(find.identity)}};
    if (find.module)
        o.insert("firmware", find.firmware);
    else
        o.insert("reply", Hex(find.reply));
    return o;
}

}  // namespace

// Only the port is resolved; there is no ConnectSession, since the scan itself tries every line
// setting and address.
int RunScan(const CliRequest& request, SignalContext& context) {
    CliSession session(request);
    context.SetMaster(&session.Master());
    QString message;
    if (const int code = session.ResolvePort(&message); code != kExitDone)
        return Fail(request, code, message);
    // LineScanOptions builds the search from the line options and --address; --all-addresses then
    // widens it to every address.
    ScanOptions options = LineScanOptions(request.line, request.address);
    options.allAddresses = request.allAddresses;
    options.caller = &session;
    QJsonArray finds;
    const ScanSummary summary =
        ScanForModules(session.Master(), options, context, [&](const ScanFind& find) {
            if (request.json) {
                finds.append(FindJson(find));
                return;
            }
            const QString where = CliText("ScanCommand", "地址%1\t%2")
                                      .arg(find.address)
                                      .arg(QString::fromStdString(LineFormatSentence(find.line)));
            if (find.module)
                PrintOut(CliText("ScanCommand", "仪表\t%1\t%2\t%3")
                             .arg(where, QString::fromStdString(find.identity))
                             .arg(find.firmware));
            else
                PrintOut(CliText("ScanCommand", "其他设备\t%1\t%2").arg(where, Hex(find.reply)));
        });
    // Line settings the scan could not try are reported on stderr, in both text and JSON modes.
    for (const auto& [line, reason] : summary.skipped)
        PrintErr(CliText("ScanCommand", "跳过 %1：%2")
                     .arg(QString::fromStdString(LineFormatSentence(line)),
                          QString::fromStdString(reason)));
    const QJsonObject result{{"found", finds}, {"probes", summary.probes}};
    // A cancel still passes the finds so far, so they appear in the JSON document.
    if (summary.result == kScanCancelled) return Fail(request, kExitCancelled, {}, result);
    if (summary.result == kScanPortError) {
        // The first skipped reason, if there is one, is passed to PortOpenMessage to explain why
        // the port could not be opened.
        const std::string reason = summary.skipped.empty() ? "" : summary.skipped.front().second;
        return Fail(request, kExitModule, session.PortOpenMessage(reason));
    }
    // A script asks "is there a module?": none found is a failure it can test.
    if (summary.modules == 0)
        return Fail(request, kExitModule,
                    CliText("ScanCommand", "未找到仪表（%1次探测）").arg(summary.probes), result);
    if (request.json) HoldJsonResult(result);
    return kExitDone;
}

}  // namespace tarvo::cli
