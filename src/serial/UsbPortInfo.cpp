#include "UsbPortInfo.h"

#include <filesystem>
#include <fstream>

namespace tarvo {
namespace fs = std::filesystem;

namespace {

// A sysfs attribute is one line; descriptors from the device may carry
// trailing blanks or control bytes, which would spoil the list entry.
std::string Attribute(const fs::path& dir, const char* name) {
    std::ifstream in(dir / name);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    const auto last = line.find_last_not_of(' ');
    const auto first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

}  // namespace

UsbPortInfo ReadUsbPortInfo(const std::string& ttyName, const std::string& sysRoot) {
    if (ttyName.empty() || ttyName.find('/') != std::string::npos) return {};
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(sysRoot, ec);
    fs::path dir = fs::canonical(fs::path(sysRoot) / "class/tty" / ttyName / "device", ec);
    if (ec) return {};
    // usb-serial: .../1-1/1-1:1.0/ttyUSB0; cdc-acm: .../1-1/1-1:1.0. The USB
    // device is the first folder upwards with an idVendor; a bounded walk
    // that never leaves the sysfs tree.
    for (int depth = 0; depth < 8 && dir != root && dir.has_relative_path(); ++depth) {
        if (fs::exists(dir / "idVendor", ec))
            return {Attribute(dir, "manufacturer"), Attribute(dir, "product"),
                    Attribute(dir, "serial")};
        dir = dir.parent_path();
    }
    return {};
}

}  // namespace tarvo
