#pragma once
// Stable COM numbers for Linux serial devices, so a stored port number finds
// the same port next run. Fixed mapping: ttyS0..31 -> 1..32,
// ttyUSB0..31 -> 33..64, ttyACM0..31 -> 65..96. Any other device (a pty of the
// simulated module, socat, rfcomm) is reached through a folder of symbolic
// links named comN; such a link overrides the fixed mapping for its number.
// A link may point at a stable name such as /dev/serial/by-id/usb-...: the
// converter then keeps its number whichever ttyUSB the kernel gives it, and
// its fixed entry is not listed a second time.

#include <string>
#include <vector>

namespace tarvo {

struct PortEntry {
    int number = 0;      // 1 = COM1
    std::string device;  // path to open, e.g. /dev/ttyUSB0 or the link's target
    // "COM33  /dev/ttyUSB0  FTDI FT232R USB UART  A50285BI": number, the
    // kernel's device and, for a USB converter, maker, model and serial.
    std::string label;
};

// Where the enumeration looks; tests point these at fake trees.
struct PortRoots {
    std::string dev = "/dev";
    std::string sys = "/sys";
    std::string links;  // empty: PortLinkFolder()
};

// The tool's folder among the user's configuration: $XDG_CONFIG_HOME/tarvo-max,
// or ~/.config/tarvo-max.
std::string UserConfigFolder();
// UserConfigFolder()/ports.
std::string PortLinkFolder();
// The fixed number of a device path (/dev/ttyUSB2 -> 35), 0 when it has none.
int FixedPortNumber(const std::string& device);
// The device to open for a port number: the link comN when it exists, else the
// fixed mapping. Empty when the number names nothing.
std::string PortDevicePath(int number);
// The ports present now, ascending by number.
std::vector<PortEntry> EnumeratePorts();
std::vector<PortEntry> EnumeratePortsUnder(const PortRoots& roots);

}  // namespace tarvo
