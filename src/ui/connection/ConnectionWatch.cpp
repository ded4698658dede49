#include "ConnectionWatch.h"

#include <QDateTime>
#include <QTimer>
#include <filesystem>

#include "modbus/ModbusMaster.h"
#include "module/LineMaster.h"
#include "session/LineSession.h"

namespace tarvo {
namespace {

constexpr int kWatchIntervalMs = 200;

int64_t NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

bool PortPresent(const std::string& port) {
    std::error_code ec;
    return std::filesystem::exists(LineDevice(port), ec);
}

}  // namespace

ConnectionWatch::ConnectionWatch(LineSession& session, QObject* parent)
    : QObject(parent), session_(session), timer_(new QTimer(this)) {
    timer_->setInterval(kWatchIntervalMs);
    connect(timer_, &QTimer::timeout, this, &ConnectionWatch::Look);
}

void ConnectionWatch::Start() {
    timer_->start();
}

void ConnectionWatch::Begin(uint16_t timeoutMs) {
    portGone_ = false;
    reconnect_.End();
    link_.Begin(NowMs(), kPollPeriodMs, timeoutMs);
}

void ConnectionWatch::End() {
    portGone_ = false;
    reconnect_.Reset();
    link_.Stop();
}

void ConnectionWatch::Note(LinkEvent event) {
    session_.Master->RecordLinkEvent(event);
}

void ConnectionWatch::TakeMeasurement(const MeasurementMessage& message) {
    if (!session_.PollingEnabled()) return;
    const LinkWatch::State before = link_.Current();
    if (message.valid != 0) reconnect_.Proven();
    link_.OnMeasurement(message.valid != 0, NowMs());
    if (before == LinkWatch::State::Lost && link_.Current() == LinkWatch::State::Live)
        Note(LinkEvent::LinkBack);
    // Values of a link gone quiet stay grey until it is back.
    if (before != link_.Current() || before == LinkWatch::State::Lost) emit Changed();
}

void ConnectionWatch::Look() {
    if (!session_.Line()) return;
    if (IsNetworkLink(*session_.Line())) return LookAtGateway();
    if (!portGone_ && !PortPresent(session_.Line()->port)) {
        // The converter was pulled. Polling goes on failing (its values
        // read as none) until the port is back and the module known again.
        portGone_ = true;
        returnNoted_ = false;
        link_.Stop();
        Note(LinkEvent::PortVanished);
        emit Changed();
        return;
    }
    if (portGone_) {
        if (!PortPresent(session_.Line()->port)) return;
        if (!returnNoted_) Note(LinkEvent::PortReturned);
        returnNoted_ = true;
        if (!session_.Busy()) emit PortBack();
        return;
    }
    LookAtLink();
}

void ConnectionWatch::LookAtLink() {
    const LinkWatch::State before = link_.Current();
    if (link_.Tick(NowMs(), session_.PollingEnabled()) == before) return;
    if (link_.Current() == LinkWatch::State::Lost) Note(LinkEvent::LinkLost);
    emit Changed();
}

void ConnectionWatch::LookAtGateway() {
    // An operation may be reopening the connection: it is judged after.
    if (session_.Busy()) return;
    const int64_t now = NowMs();
    if (!reconnect_.Active()) {
        if (session_.Comm1->Active()) return LookAtLink();
        // Polling keeps failing (its values read as none) until the module
        // is known again on a new connection.
        link_.Stop();
        Note(LinkEvent::Reconnecting);
        reconnect_.Begin(now, session_.Line()->host, session_.Line()->tcpPort);
        emit Changed();
        return;
    }
    if (reconnect_.TakeAttempt(now)) emit PortBack();
}

}  // namespace tarvo
