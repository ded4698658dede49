/*
 * Opens the port with the request's settings and 8 data bits, sets the time-out, retries and bus
 * idle wait, then identifies the module. When module info is already known, a matching firmware
 * and identity reuse that info; any other result goes through the full ConnectModule.
 */
#include "ConnectWork.h"

#include "modbus/ModbusMaster.h"
#include "module/Identity.h"
#include "module/OperationAccess.h"

namespace tarvo {

void OpenAndConnect(TModbusMaster& master, ICaller* caller, const ConnectRequest& line,
                    const std::optional<ModuleInfo>& known, IOperationContext& context,
                    ConnectOutcome* out) {
    const ConnectRequest& c = line;
    // A negative result means the port did not open: only portError is set and nothing more is
    // tried.
    if (master.OpenPort(c.port, c.rate, c.delay, 8, c.stopCode, c.parity) < 0) {
        out->portError = master.LastPortError();
        return;
    }
    out->opened = true;
    master.SetTimeout(c.timeout);
    master.SetRetryCount(c.retries);
    master.SetBusIdleWait(c.busIdleWait);
    master.DelayMs(10);
    OperationAccess access(master, context);
    if (known) {
        std::array<uint8_t, kIdentitySize> identity{};
        const int32_t firmware =
            IdentifyModule(access, caller, c.slave, kModelCode, identity.data());
        // A failed identity read ends as a read error without trying the full connection.
        if (firmware < 0) {
            out->connected = kConnectReadError;
            return;
        }
        if (firmware == known->firmware && identity == known->identity) {
            out->info = *known;
            out->connected = kConnectOk;
            return;
        }
    }
    out->connected = ConnectModule(access, caller, c.slave, context, &out->info);
}

}  // namespace tarvo
