#pragma once
// Watches a module's connection once it is made: the port's device (a
// converter pulled out, plugged in again) every 200 ms, a gateway's
// connection (ended by the gateway: tried again as GatewayReconnect says),
// and the live values (a link gone quiet, see LinkWatch). What it finds is
// shown in the connection strip (ConnectionController).
#include <QObject>
#include <cstdint>

#include "measurement/LinkWatch.h"
#include "modbus/TransactionRecord.h"
#include "module/GatewayReconnect.h"

class QTimer;

namespace tarvo {

class LineSession;
struct MeasurementMessage;

class ConnectionWatch : public QObject {
    Q_OBJECT
  public:
    explicit ConnectionWatch(LineSession& session, QObject* parent = nullptr);

    // Starts looking at the port and the link regularly.
    void Start();
    // A module connected on the session's line, answering within `timeoutMs`.
    void Begin(uint16_t timeoutMs);
    // No module connected (or one being connected anew): nothing watched.
    void End();
    bool PortGone() const { return portGone_; }
    // The live values stopped, or the gateway's connection ended.
    bool LinkLost() const {
        return reconnect_.Active() || link_.Current() == LinkWatch::State::Lost;
    }
    // A polling result, after the live values showed it.
    void TakeMeasurement(const MeasurementMessage& message);
    // An attempt to connect again (PortBack) failed; `accepted`: the
    // gateway took its connection.
    void AttemptFailed(bool accepted) { reconnect_.AttemptFailed(accepted); }

  signals:
    // What the strip shows may have changed.
    void Changed();
    // The port is present again (or a gateway's connection is to be tried
    // again) and no operation runs: the module is to be identified again on
    // the line.
    void PortBack();

  private:
    void Look();
    void LookAtGateway();
    void LookAtLink();
    // Writes a change of the link into the master's record.
    void Note(LinkEvent event);

    LineSession& session_;
    QTimer* timer_;
    LinkWatch link_;
    bool portGone_ = false;
    GatewayReconnect reconnect_;  // active while the gateway's connection is ended
    bool returnNoted_ = false;    // the port's coming back is in the record
};

}  // namespace tarvo
