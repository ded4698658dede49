/*
 * Reads a ttyUSB device's latency timer from sysfs, first resolving links to the real device name.
 */
#include "ConverterLatency.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tarvo {
namespace fs = std::filesystem;

namespace {

constexpr char kPrefix[] = "ttyUSB";

// n of "ttyUSBn"; -1 for any other name.
int UsbTtyNumber(const std::string& name) {
    const std::string prefix = kPrefix;
    // The name must be longer than the prefix, so "ttyUSB" alone gives -1.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string digits = name.substr(prefix.size());
    // At most four digits, so atoi cannot overflow: "ttyUSB12" gives 12, "ttyUSB1a" gives -1.
    if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::atoi(digits.c_str());
}

}  // namespace

ConverterLatency ReadConverterLatency(const std::string& device, const std::string& sysRoot) {
    ConverterLatency latency;
    std::error_code ec;
    const fs::path resolved = fs::canonical(device, ec);
    // When canonical fails, for example on a missing device, the given path's own file name is
    // used.
    const std::string name = (ec ? fs::path(device) : resolved).filename().string();
    latency.usbTty = UsbTtyNumber(name);
    if (latency.usbTty < 0) return latency;
    std::ifstream in(fs::path(sysRoot) / "bus/usb-serial/devices" / name / "latency_timer");
    int ms = -1;
    // A missing file, or a value outside 0..255, leaves timerMs at -1.
    if (in >> ms && ms >= 0 && ms <= 255) latency.timerMs = ms;
    return latency;
}

}  // namespace tarvo
