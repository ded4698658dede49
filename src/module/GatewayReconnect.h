#pragma once
// Reconnecting a line whose gateway ended the connection, as both fronts do
// it (the window's connection watch, the command line's monitor): attempts
// when ReconnectSchedule says (0.5, 1, 2 and 4 s apart, then every 5 s),
// whatever ended the connection, and at once when the gateway takes
// connections again after refusing them (GatewayProbe). A connection made
// again that served no live value before it ended too does not start the
// back-off anew: a gateway that accepts and drops at once is not pressed
// harder than one that refuses. Time in ms from any steady clock.
#include <cstdint>
#include <string>

#include "module/ReconnectSchedule.h"
#include "net/GatewayProbe.h"

namespace tarvo {

class GatewayReconnect {
  public:
    // The connection to the gateway `host`:`port` ended at `nowMs`.
    void Begin(int64_t nowMs, const std::string& host, uint16_t port);
    // Connected again: nothing more is tried until the next Begin.
    void End();
    // A connection of the user's own (not made again by this): its first
    // loss starts the back-off from the beginning.
    void Reset();
    bool Active() const { return active_; }
    // Whether an attempt is due at `nowMs`; when it is, it counts as made.
    bool TakeAttempt(int64_t nowMs);
    // The attempt failed. `accepted`: the gateway took the connection (and
    // closed it at once, or the module behind it did not answer); one that
    // took none is watched for taking connections again.
    void AttemptFailed(bool accepted);
    // Live values came on the connection made again.
    void Proven() { proven_ = true; }

  private:
    ReconnectSchedule schedule_;
    GatewayProbe probe_;
    std::string host_;
    uint16_t port_ = 0;
    bool active_ = false;
    bool proven_ = true;
    bool probeHeard_ = false;  // its finding brought an attempt forward
};

}  // namespace tarvo
