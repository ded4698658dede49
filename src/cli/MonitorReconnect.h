#pragma once
// monitor over a gateway rides through a lost connection as the window does:
// polling rests, the gateway is tried again when GatewayReconnect says, and
// the module is identified again before values are read again. Only the
// same module is taken: another one behind the gateway ends the run. A
// line of modules (--address LIST) only has its connection made again: its
// poll plan identifies each module again as it answers its probe.
#include <QtGlobal>
#include <cstdint>
#include <string>

#include "module/GatewayReconnect.h"
#include "module/ModuleConnection.h"

namespace tarvo {
class IOperationContext;
class TReadMeasurementThread;
}  // namespace tarvo

namespace tarvo::cli {

class CliSession;
struct CliRequest;

class MonitorReconnect {
  public:
    enum class Change : uint8_t { None, Lost, Back, OtherModule };

    enum class Identify : uint8_t { Module, ByPlan };
    MonitorReconnect(CliSession& session, TReadMeasurementThread& poller,
                     Identify identify = Identify::Module);

    // Looks at the link once (an attempt, when one is due, runs here).
    Change Look(IOperationContext& context);
    // A valid value came: the connection is proven.
    void Proven() { reconnect_.Proven(); }
    // The connection is lost and not yet made again.
    bool Lost() const { return reconnect_.Active(); }
    // What answers instead, after OtherModule.
    const ModuleInfo& Other() const { return other_; }

  private:
    Change Attempt(IOperationContext& context);
    // Connected again: polling goes on.
    Change Back();

    CliSession& session_;
    TReadMeasurementThread& poller_;
    Identify identify_;
    GatewayReconnect reconnect_;
    ModuleInfo other_;
    std::string told_;  // the last reason an attempt failed, said already
};

// The row a monitor prints when the connection is lost ("通讯中断") or back.
void PrintLinkRow(const CliRequest& request, bool lost, qint64 elapsedMs);

}  // namespace tarvo::cli
