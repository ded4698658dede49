#include "MonitorReconnect.h"

#include <chrono>

#include "CliSession.h"
#include "Console.h"
#include "measurement/ReadMeasurementThread.h"
#include "module/BusModule.h"
#include "module/LineConnect.h"
#include "texts/LinkTexts.h"

namespace tarvo::cli {
namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

MonitorReconnect::MonitorReconnect(CliSession& session, TReadMeasurementThread& poller)
    : session_(session), poller_(poller) {}

MonitorReconnect::Change MonitorReconnect::Look(IOperationContext& context) {
    if (reconnect_.Active()) return Attempt(context);
    if (!session_.LinkDropped()) return Change::None;
    // The poll under way ends at once on the closed port; polling rests
    // until the module is known again, so the record holds no run of
    // requests that were never sent.
    const BusLine& line = session_.Line();
    poller_.PausePolling(line.timeoutMs * (line.retries + 1) + 1000);
    session_.Master().RecordLinkEvent(LinkEvent::Reconnecting);
    reconnect_.Begin(NowMs(), line.host, line.tcpPort);
    return Change::Lost;
}

MonitorReconnect::Change MonitorReconnect::Attempt(IOperationContext& context) {
    if (!reconnect_.TakeAttempt(NowMs())) return Change::None;
    const BusLine& line = session_.Line();
    ConnectOutcome out;
    OpenAndConnect(session_.Master(), &session_, line, session_.Slave(), session_.Info(), context,
                   &out);
    if (out.connected == kConnectOk) {
        if (!SameModule(out.info, session_.Info())) {
            other_ = out.info;
            return Change::OtherModule;
        }
        reconnect_.End();
        told_.clear();
        session_.Master().RecordLinkEvent(LinkEvent::Reconnected);
        poller_.SetPollingEnabled(true);
        return Change::Back;
    }
    reconnect_.AttemptFailed(GatewayTookConnection(out));
    // Why, once for each new reason: at the back-off's pace the same words
    // would fill the terminal.
    const std::string why = out.opened ? LineResultText(out.lineResult, LinkName(line))
                                       : LinkOpenFailureText(line, out.portError);
    if (!why.empty() && why != told_) PrintErr(QString::fromStdString(why));
    told_ = why;
    return Change::None;
}

}  // namespace tarvo::cli
