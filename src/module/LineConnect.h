#pragma once
// Connecting to a module on a line, as the window does on its operation's
// worker and the command line's monitor when a gateway is back: the port
// opened on the line, then the module identified and described.
#include <optional>
#include <string>

#include "module/BusLine.h"
#include "module/ModuleConnection.h"
#include "module/OperationContext.h"

namespace tarvo {

class ICaller;
class TModbusMaster;

struct ConnectOutcome {
    bool opened = false;
    std::string portError;  // the system's reason when the port did not open
    int32_t connected = kConnectCancelled;
    int32_t lineResult = 0;  // the master's result of the transaction that failed
    ModuleInfo info;
};

// Opens `line` and connects the module at `address`. With `known` (the
// port came back after it disappeared) its identity and channel count are
// read first: the same module (SameModule) is taken as it was, its
// decimals not read again.
void OpenAndConnect(TModbusMaster& master, ICaller* caller, const BusLine& line, uint8_t address,
                    const std::optional<ModuleInfo>& known, IOperationContext& context,
                    ConnectOutcome* out);

// A gateway took the connection of `out` (it may have closed it at once):
// it is up, whatever failed after.
bool GatewayTookConnection(const ConnectOutcome& out);

}  // namespace tarvo
