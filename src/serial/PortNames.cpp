#include "PortNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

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
bool SerialPresent(const std::string& device) {
    if (!IsCharDevice(device)) return false;
    if (device.rfind("/dev/ttyS", 0) != 0) return true;
    const std::string name = device.substr(5);
    std::error_code ec;
    const std::filesystem::path sys = "/sys/class/tty/" + name;
    if (!std::filesystem::exists(sys / "device", ec)) return false;
    // The 8250 driver registers ttyS0..N even without a UART; type 0 is "unknown".
    FILE* f = std::fopen((sys / "type").c_str(), "r");
    if (!f) return true;
    int type = 0;
    const bool ok = std::fscanf(f, "%d", &type) == 1;
    std::fclose(f);
    return !ok || type != 0;
}

// A device or link index as the kernel and the links write it: decimal
// digits without a leading zero ("07" would alias "7"), at most three.
bool CanonicalIndex(const std::string& digits) {
    if (digits.empty() || digits.size() > 3) return false;
    if (digits.size() > 1 && digits[0] == '0') return false;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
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
    std::map<int, PortEntry> ports;
    for (const auto& r : kRanges) {
        for (int i = 0; i < kRangeSize; ++i) {
            const std::string dev = std::string(r.prefix) + std::to_string(i);
            if (SerialPresent(dev)) ports[r.firstNumber + i] = {r.firstNumber + i, dev, {}};
        }
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(PortLinkFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 4 || name.compare(0, 3, "com") != 0) continue;
        const std::string digits = name.substr(3);
        if (!CanonicalIndex(digits)) continue;
        const int number = std::atoi(digits.c_str());
        if (number <= 0 || number > 255) continue;
        // A dangling link (its module has gone) is not a port.
        std::error_code ec2;
        const auto target = std::filesystem::canonical(entry.path(), ec2);
        if (ec2 || !IsCharDevice(target.string())) continue;
        ports[number] = {number, entry.path().string(), {}};
    }
    std::vector<PortEntry> out;
    for (auto& [n, p] : ports) {
        std::string shown = p.device;
        std::error_code ec3;
        if (std::filesystem::is_symlink(p.device, ec3))
            shown = std::filesystem::read_symlink(p.device, ec3).string();
        p.label = "COM" + std::to_string(n) + " (" + shown + ")";
        out.push_back(p);
    }
    return out;
}

}  // namespace tarvo
