/*
 * Keeps a session's link alive through drops. When the session reports a dropped link, Look pauses
 * the poller, records a Reconnecting event and starts the GatewayReconnect pacing. Every later
 * call hands over to Attempt, which tries only when the pacing allows, so Look has to be called
 * again and again for attempts to run. In ByPlan mode an attempt only reopens the line. Otherwise
 * it connects again and compares the module it finds with the session's own; a different module
 * yields OtherModule and keeps that module's info. Back ends the pacing, records Reconnected and
 * turns polling back on.
 */
#include "MonitorReconnect.h"

#include <QDateTime>
#include <QJsonObject>
#include <chrono>

#include "CliSession.h"
#include "CliTexts.h"
#include "Console.h"
#include "measurement/ReadMeasurementThread.h"
#include "module/BusModule.h"
#include "module/LineConnect.h"
#include "module/LineMaster.h"
#include "texts/LinkTexts.h"

namespace tarvo::cli {
namespace {

// Steady clock, so the back-off pacing is not moved by changes to the wall clock.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

MonitorReconnect::MonitorReconnect(CliSession& session, TReadMeasurementThread& poller,
                                   Identify identify)
    : session_(session), poller_(poller), identify_(identify) {}

MonitorReconnect::Change MonitorReconnect::Look(IOperationContext& context) {
    if (reconnect_.Active()) return Attempt(context);
    if (!session_.LinkDropped()) return Change::None;
    // The poll under way ends at once on the closed port; polling rests
    // until the module is known again, so the record holds no run of
    // requests that were never sent.
    const BusLine& line = session_.Line();
    // The pause outlasts one poll with all its retries plus a second, e.g. 500 ms with 2 retries
    // gives 500 × 3 + 1000 = 2500.
    poller_.PausePolling(line.timeoutMs * (line.retries + 1) + 1000);
    session_.Master().RecordLinkEvent(LinkEvent::Reconnecting);
    reconnect_.Begin(NowMs(), line.host, line.tcpPort);
    return Change::Lost;
}

MonitorReconnect::Change MonitorReconnect::Attempt(IOperationContext& context) {
    // TakeAttempt says whether an attempt is due now; between attempts Look returns None.
    if (!reconnect_.TakeAttempt(NowMs())) return Change::None;
    const BusLine& line = session_.Line();
    ConnectOutcome out;
    if (identify_ == Identify::ByPlan) {
        // A non-negative result from OpenBusLine counts as opened.
        out.opened = OpenBusLine(session_.Master(), line) >= 0;
        if (out.opened) return Back();
        out.portError = session_.Master().LastPortError();
    } else {
        OpenAndConnect(session_.Master(), &session_, line, session_.Slave(), session_.Info(),
                       context, &out);
        if (out.connected == kConnectOk) {
            // A module that answers but is not the session's own is reported, and the pacing is
            // not ended.
            if (!SameModule(out.info, session_.Info())) {
                other_ = out.info;
                return Change::OtherModule;
            }
            return Back();
        }
    }
    // GatewayReconnect is told whether the gateway itself took the connection, which can shape its
    // back-off.
    reconnect_.AttemptFailed(GatewayTookConnection(out));
    // Why, once for each new reason: at the back-off's pace the same words
    // would fill the terminal.
    const std::string why = out.opened ? LineResultText(out.lineResult, LinkName(line))
                                       : LinkOpenFailureText(line, out.portError);
    // told_ also takes an empty reason, so a reason that comes back after a silent failure is said
    // again.
    if (!why.empty() && why != told_) PrintErr(QString::fromStdString(why));
    told_ = why;
    return Change::None;
}

// The JSON row has valid set to false so it reads apart from value rows, and elapsed in seconds,
// e.g. 2500 ms gives 2.5.
void PrintLinkRow(const CliRequest& request, bool lost, qint64 elapsedMs) {
    const QDateTime now = QDateTime::currentDateTime();
    const QString text =
        lost ? CliText("MonitorCommand", "通讯中断") : CliText("MonitorCommand", "通讯恢复");
    if (request.json)
        PrintJson(QJsonObject{{"time", now.toString(Qt::ISODateWithMs)},
                              {"elapsed", elapsedMs / 1000.0},
                              {"valid", false},
                              {"event", lost ? "lost" : "back"},
                              {"text", text}});
    else
        PrintOut(now.toString(QStringLiteral("HH:mm:ss.zzz")) + '\t' + text);
}

MonitorReconnect::Change MonitorReconnect::Back() {
    reconnect_.End();
    // Clearing the last reason lets the first failure of a later outage be said even if it repeats
    // this one.
    told_.clear();
    session_.Master().RecordLinkEvent(LinkEvent::Reconnected);
    // Polling restarts now rather than waiting for the pause set in Look to run out.
    poller_.SetPollingEnabled(true);
    return Change::Back;
}

}  // namespace tarvo::cli
