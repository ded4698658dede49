#pragma once
// A USB serial converter's latency timer: the driver (ftdi_sio and others
// under usb-serial) holds received bytes up to this long before handing
// them over, 16 ms by default, and every reply waits for it.
#include <string>

namespace tarvo {

struct ConverterLatency {
    int usbTty = -1;   // n of ttyUSBn; -1 when the device is no ttyUSB
    int timerMs = -1;  // the latency timer; -1 when the driver has none
};

// For the device path `device` (a link such as /dev/serial/by-id/... is
// followed): sysRoot/bus/usb-serial/devices/ttyUSBn/latency_timer.
// `sysRoot` is where sysfs is mounted; tests pass a fake tree.
ConverterLatency ReadConverterLatency(const std::string& device,
                                      const std::string& sysRoot = "/sys");

}  // namespace tarvo
