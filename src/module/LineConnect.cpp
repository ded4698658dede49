#include "LineConnect.h"

#include "modbus/ModbusMaster.h"
#include "module/BusModule.h"
#include "module/Identity.h"
#include "module/LineMaster.h"
#include "module/OperationAccess.h"
#include "net/GatewayGreeting.h"

namespace tarvo {

// Leaves every field it does not reach at its default: a port that will not open sets only
// portError, with opened false and connected still kConnectCancelled.
void OpenAndConnect(TModbusMaster& master, ICaller* caller, const BusLine& line, uint8_t address,
                    const std::optional<ModuleInfo>& known, IOperationContext& context,
                    ConnectOutcome* out) {
    if (OpenBusLine(master, line) < 0) {
        out->portError = master.LastPortError();
        return;
    }
    out->opened = true;
    OperationAccess access(master, context);
    // With a known module, only identity and channel count are read again; when they match, the
    // known info, decimals included, is reused without reading them.
    if (known) {
        ModuleInfo now = *known;
        now.slave = address;
        now.firmware = IdentifyModule(access, caller, address, kModelCode, now.identity.data());
        // A failed channel-count read is folded into firmware -1, so both kinds of failure end as
        // kConnectReadError.
        if (now.firmware > 0 &&
            ReadChannelCount(access, caller, address, now.firmware, &now.channelCount) < 0)
            now.firmware = -1;
        if (now.firmware < 0) {
            out->connected = kConnectReadError;
            out->lineResult = master.Result();
            return;
        }
        if (SameModule(now, *known)) {
            out->info = *known;
            out->connected = kConnectOk;
            return;
        }
    }
    // Reached with no known module, or when the module now answering differs from it: a full
    // connect, decimals included.
    out->connected = ConnectModule(access, caller, address, context, &out->info);
    out->lineResult = master.Result();
}

// A port closed at once still proves the gateway accepted the connection.
bool GatewayTookConnection(const ConnectOutcome& out) {
    return out.opened || IsClosedAtOnce(out.portError);
}

}  // namespace tarvo
