#include "GatewayReconnect.h"

namespace tarvo {

void GatewayReconnect::Begin(int64_t nowMs, const std::string& host, uint16_t port) {
    host_ = host;
    port_ = port;
    active_ = true;
    if (proven_)
        schedule_.Begin(nowMs);
    else
        schedule_.Attempted(nowMs);
    proven_ = false;
    probeHeard_ = false;
    probe_.Start(host_, port_);
}

void GatewayReconnect::End() {
    active_ = false;
    probe_.Stop();
}

void GatewayReconnect::Reset() {
    End();
    proven_ = true;
}

bool GatewayReconnect::TakeAttempt(int64_t nowMs) {
    if (!active_) return false;
    if (!probeHeard_ && probe_.Accepted()) {
        probeHeard_ = true;
        schedule_.BringForward(nowMs);
    }
    if (!schedule_.Due(nowMs)) return false;
    schedule_.Attempted(nowMs);
    return true;
}

void GatewayReconnect::AttemptFailed(bool accepted) {
    // A probe still trying goes on; one that found the gateway up before it
    // refused this attempt watches again.
    if (accepted || !active_ || probe_.Found() == GatewayProbe::Finding::None) return;
    probeHeard_ = false;
    probe_.Start(host_, port_);
}

}  // namespace tarvo
