#include "SettingsLocation.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "serial/PortNames.h"

namespace tarvo {
namespace fs = std::filesystem;

std::string DefaultSettingsPath(const std::string& executablePath) {
    std::error_code ec;
    fs::path exe =
        executablePath.empty() ? fs::read_symlink("/proc/self/exe", ec) : fs::path(executablePath);
    if (exe.empty()) exe = "tarvo-max";
    const fs::path name = exe.filename().replace_extension(".ini");
    const fs::path beside = exe.parent_path() / name;
    const bool fileWritable = fs::exists(beside, ec) && ::access(beside.c_str(), W_OK) == 0;
    const bool folderWritable =
        !exe.parent_path().empty() && ::access(exe.parent_path().c_str(), W_OK) == 0;
    if (fileWritable || folderWritable) return beside.string();

    return (fs::path(UserConfigFolder()) / name).string();
}

}  // namespace tarvo
