#include "PortNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "UsbPortInfo.h"

namespace tarvo {
namespace {

struct FixedRange {
    const char* prefix;
    int firstNumber;
};
constexpr FixedRange kRanges[] = {{"/dev/ttyS", 1}, {"/dev/ttyUSB", 33}, {"/dev/ttyACM", 65}};
constexpr int kRangeSize = 32;

bool IsCharDevice(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// ttyS nodes exist for every possible UART; only those with a device behind
// them in sysfs (and not a placeholder of the 8250 driver) are present.
bool SerialPresent(const std::string& device, const std::string& name, const std::string& sys) {
    if (!IsCharDevice(device)) return false;
    if (name.rfind("ttyS", 0) != 0) return true;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(sys) / "class/tty" / name;
    if (!std::filesystem::exists(dir / "device", ec)) return false;
    // The 8250 driver registers ttyS0..N even without a UART; type 0 is "unknown".
    FILE* f = std::fopen((dir / "type").c_str(), "r");
    if (!f) return true;
    int type = 0;
    const bool ok = std::fscanf(f, "%d", &type) == 1;
    std::fclose(f);
    return !ok || type != 0;
}

std::string Label(int number, const std::string& device, const UsbPortInfo& usb) {
    std::string label = "COM" + std::to_string(number) + "  " + device;
    const std::string model = usb.manufacturer.empty() || usb.product.empty()
                                  ? usb.manufacturer + usb.product
                                  : usb.manufacturer + " " + usb.product;
    if (!model.empty()) label += "  " + model;
    if (!usb.serial.empty()) label += "  " + usb.serial;
    return label;
}

// A device or link index as the kernel and the links write it: decimal
// digits without a leading zero ("07" would alias "7"), at most three.
bool CanonicalIndex(const std::string& digits) {
    if (digits.empty() || digits.size() > 3) return false;
    if (digits.size() > 1 && digits[0] == '0') return false;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The device a comN link leads to: links are followed one at a time until
// the path is no longer a link or lies directly in the device folder. A
// by-id link thus gives /dev/ttyUSB0, the tty the kernel gave the converter
// this time, and not whatever a test's stand-in device points at. Empty for
// a dangling link or a loop.
std::string LinkedDevice(std::filesystem::path path, const std::string& devFolder) {
    namespace fs = std::filesystem;
    const fs::path dev = fs::path(devFolder).lexically_normal();
    for (int hop = 0; hop < 16; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(path, ec)) return fs::exists(path, ec) ? path.string() : std::string();
        if (hop > 0 && path.parent_path() == dev) return path.string();
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) return {};
        path = (next.is_absolute() ? next : path.parent_path() / next).lexically_normal();
    }
    return {};
}

}  // namespace

std::string UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    return base + "/tarvo-max";
}

std::string PortLinkFolder() {
    return UserConfigFolder() + "/ports";
}

int FixedPortNumber(const std::string& device) {
    for (const auto& r : kRanges) {
        const std::string prefix = r.prefix;
        if (device.rfind(prefix, 0) != 0) continue;
        const std::string rest = device.substr(prefix.size());
        if (!CanonicalIndex(rest)) return 0;
        const int index = std::atoi(rest.c_str());
        return index < kRangeSize ? r.firstNumber + index : 0;
    }
    return 0;
}

static std::string LinkPath(int number) {
    return PortLinkFolder() + "/com" + std::to_string(number);
}

std::string PortDevicePath(int number) {
    if (number <= 0) return {};
    const std::string link = LinkPath(number);
    std::error_code ec;
    if (std::filesystem::is_symlink(link, ec)) return link;
    for (const auto& r : kRanges) {
        if (number >= r.firstNumber && number < r.firstNumber + kRangeSize)
            return std::string(r.prefix) + std::to_string(number - r.firstNumber);
    }
    return {};
}

std::vector<PortEntry> EnumeratePorts() {
    return EnumeratePortsUnder(PortRoots{});
}

std::vector<PortEntry> EnumeratePortsUnder(const PortRoots& roots) {
    namespace fs = std::filesystem;
    // number -> the path to open and the kernel's name of the tty behind it.
    struct Found {
        std::string device, ttyName, shown;
    };
    std::map<int, Found> ports;
    for (const auto& r : kRanges) {
        const std::string name = std::string(r.prefix).substr(5);  // "ttyUSB"
        for (int i = 0; i < kRangeSize; ++i) {
            const std::string tty = name + std::to_string(i);
            const std::string dev = roots.dev + "/" + tty;
            if (SerialPresent(dev, tty, roots.sys))
                ports[r.firstNumber + i] = {dev, tty, "/dev/" + tty};
        }
    }
    std::error_code ec;
    const std::string folder = roots.links.empty() ? PortLinkFolder() : roots.links;
    std::map<int, Found> linked;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 4 || name.compare(0, 3, "com") != 0) continue;
        const std::string digits = name.substr(3);
        if (!CanonicalIndex(digits)) continue;
        const int number = std::atoi(digits.c_str());
        if (number <= 0 || number > 255) continue;
        // A dangling link (its module has gone, its converter is unplugged)
        // is not a port.
        const std::string target = LinkedDevice(entry.path(), roots.dev);
        if (target.empty() || !IsCharDevice(target)) continue;
        linked[number] = {entry.path().string(), fs::path(target).filename().string(), target};
    }
    // A converter pinned to a number is listed under that number only.
    for (const auto& [n, l] : linked) {
        for (auto it = ports.begin(); it != ports.end();) {
            if (!linked.count(it->first) && it->second.device == l.shown)
                it = ports.erase(it);
            else
                ++it;
        }
    }
    for (auto& [n, l] : linked) ports[n] = l;

    std::vector<PortEntry> out;
    for (const auto& [n, p] : ports)
        out.push_back({n, p.device, Label(n, p.shown, ReadUsbPortInfo(p.ttyName, roots.sys))});
    return out;
}

}  // namespace tarvo
