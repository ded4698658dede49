#pragma once
// What sysfs says about the USB device behind a tty, so that two converters
// on one PC can be told apart by maker, model and serial number.
#include <string>

namespace tarvo {

struct UsbPortInfo {
    std::string manufacturer;  // "FTDI"
    std::string product;       // "FT232R USB UART"
    std::string serial;        // "A50285BI"; empty when the chip has none
    bool Empty() const { return manufacturer.empty() && product.empty() && serial.empty(); }
};

// `ttyName` is the kernel's name ("ttyUSB0", "ttyACM1"); `sysRoot` is where
// sysfs is mounted ("/sys"; tests pass a fake tree). Walks up from the tty's
// device to the USB device that carries idVendor. Empty for a tty that is not
// on USB or a tree that cannot be read.
UsbPortInfo ReadUsbPortInfo(const std::string& ttyName, const std::string& sysRoot = "/sys");

}  // namespace tarvo
