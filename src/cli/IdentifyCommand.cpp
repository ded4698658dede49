// identify: what connecting finds out, as text or JSON.
#include <QJsonArray>
#include <QJsonObject>

#include "CliSession.h"
#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "ParamLookup.h"
#include "module/ConfigTypes.h"

namespace tarvo::cli {
namespace {

// One name per group, in the order CataloguePageGroups returns them; the list gives both the page
// count and the names printed.
QStringList PageNames() {
    QStringList names;
    for (uint8_t group : CataloguePageGroups()) names << GroupName(group);
    return names;
}

}  // namespace

// A failed connect returns ConnectSession's code unchanged, and nothing is printed or held.
int RunIdentify(const CliRequest& request, SignalContext& context) {
    CliSession session(request);
    if (const int code = ConnectSession(session, request, context); code != kExitDone) return code;

    const ModuleInfo& info = session.Info();
    const QString identity = QString::fromStdString(IdentityText(info));
    QJsonArray decimals;
    // Only the first channelCount entries of info.decimals are listed, one per channel.
    for (int ch = 0; ch < info.channelCount; ++ch) decimals.append(info.decimals[ch]);
    const QStringList pages = PageNames();
    if (request.json) {
        // Host and tcpPort are added only for network links, so a serial line's link object holds
        // just its kind.
        QJsonObject link{{"kind", LinkKindWord(request.line.link)}};
        if (IsNetworkLink(request.line)) {
            link.insert("host", QString::fromStdString(request.line.host));
            link.insert("tcpPort", request.line.tcpPort);
        }
        // Held instead of printed, so that it is printed once later through PrintJsonResult.
        HoldJsonResult(QJsonObject{
            {"link", link},
            {"port", session.PortName()},
            {"device", session.Device()},
            {"address", info.slave},
            {"baud", qint64(request.line.format.baudRate)},
            {"parity", ParityWord(request.line.format.parity)},
            {"stop", request.line.format.stopBits},
            {"identity", identity},
            {"firmware", info.firmware},
            {"channels", info.channelCount},
            {"decimals", decimals},
            {"catalogue", QString::fromStdString(CatalogueName(info.firmware))},
            {"pages", QJsonArray::fromStringList(pages)},
        });
        return kExitDone;
    }
    PrintOut(QStringLiteral("identity:  %1").arg(identity));
    PrintOut(QStringLiteral("firmware:  %1").arg(info.firmware));
    PrintOut(QStringLiteral("channels:  %1").arg(info.channelCount));
    PrintOut(QStringLiteral("catalogue: %1 (%2 pages: %3)")
                 .arg(QString::fromStdString(CatalogueName(info.firmware)))
                 .arg(pages.size())
                 .arg(pages.join(' ')));
    // A network link has no port name or serial format to show, so LineText describes the whole
    // link instead; a serial line shows the port, address and format.
    if (IsNetworkLink(request.line)) {
        PrintOut(QStringLiteral("line:      %1, address %2")
                     .arg(QString::fromStdString(LineText(request.line)))
                     .arg(info.slave));
        return kExitDone;
    }
    PrintOut(QStringLiteral("line:      %1, address %2, %3")
                 .arg(session.PortName())
                 .arg(info.slave)
                 .arg(QString::fromStdString(LineFormatText(request.line.format))));
    return kExitDone;
}

}  // namespace tarvo::cli
