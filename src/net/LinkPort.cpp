#include "LinkPort.h"

namespace tarvo {

bool LinkPort::Open(const SerialSettings& settings, std::string* error) {
    NetEndpoint endpoint;
    ISerialPort* chosen = ParseEndpointDevice(settings.device, &endpoint)
                              ? static_cast<ISerialPort*>(&network_)
                              : static_cast<ISerialPort*>(&serial_);
    // When the kind changes, the port chosen before is closed, so it is not left open behind the
    // new one.
    if (chosen != Current()) Current()->Close();
    current_ = chosen;
    return chosen->Open(settings, error);
}

}  // namespace tarvo
