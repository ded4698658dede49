#include "LineConnect.h"

#include "modbus/ModbusMaster.h"
#include "module/Identity.h"
#include "module/LineMaster.h"
#include "module/OperationAccess.h"
#include "net/GatewayGreeting.h"

namespace tarvo {

void OpenAndConnect(TModbusMaster& master, ICaller* caller, const ModuleLine& line,
                    const std::optional<ModuleInfo>& known, IOperationContext& context,
                    ConnectOutcome* out) {
    if (OpenModuleLine(master, line) < 0) {
        out->portError = master.LastPortError();
        return;
    }
    out->opened = true;
    OperationAccess access(master, context);
    if (known) {
        std::array<uint8_t, kIdentitySize> identity{};
        const int32_t firmware =
            IdentifyModule(access, caller, line.address, kModelCode, identity.data());
        if (firmware < 0) {
            out->connected = kConnectReadError;
            out->lineResult = master.Result();
            return;
        }
        if (firmware == known->firmware && identity == known->identity) {
            out->info = *known;
            out->connected = kConnectOk;
            return;
        }
    }
    out->connected = ConnectModule(access, caller, line.address, context, &out->info);
    out->lineResult = master.Result();
}

bool SameModule(const ModuleInfo& a, const ModuleInfo& b) {
    return a.identity == b.identity && a.firmware == b.firmware;
}

bool GatewayTookConnection(const ConnectOutcome& out) {
    return out.opened || IsClosedAtOnce(out.portError);
}

}  // namespace tarvo
