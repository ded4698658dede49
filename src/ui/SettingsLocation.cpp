#include "SettingsLocation.h"

#include <unistd.h>

#include <filesystem>

#include "serial/PortNames.h"

#ifndef TARVO_DESKTOP_ID
#error "TARVO_DESKTOP_ID: the desktop entry's name, set by the build"
#endif

namespace tarvo {
namespace fs = std::filesystem;

namespace {

// Folders no portable copy is unpacked into; package managers and
// `make install` put programs here.
constexpr const char* kSystemBinFolders[] = {"/bin",       "/sbin",           "/usr/bin",
                                             "/usr/sbin",  "/usr/local/bin",  "/usr/local/sbin",
                                             "/usr/games", "/usr/local/games"};

bool Writable(const fs::path& p) {
    return !p.empty() && ::access(p.c_str(), W_OK) == 0;
}

}  // namespace

bool IsInstalledExecutable(const std::string& executablePath) {
    const fs::path folder = fs::path(executablePath).parent_path().lexically_normal();
    for (const char* system : kSystemBinFolders)
        if (folder == fs::path(system)) return true;
    // Any other prefix (/opt/x, ~/.local, a staging root) is recognised by
    // the desktop entry `cmake --install` puts beside bin/.
    if (folder.filename() != "bin") return false;
    std::error_code ec;
    const fs::path entry =
        folder.parent_path() / "share/applications" / (std::string(TARVO_DESKTOP_ID) + ".desktop");
    return fs::exists(entry, ec);
}

std::string DefaultSettingsPath(const std::string& executablePath) {
    std::error_code ec;
    fs::path exe =
        executablePath.empty() ? fs::read_symlink("/proc/self/exe", ec) : fs::path(executablePath);
    if (exe.empty()) exe = "tarvo-max";
    const fs::path name = exe.filename().replace_extension(".ini");
    const fs::path beside = exe.parent_path() / name;
    const fs::path inConfig = fs::path(UserConfigFolder()) / name;

    if (fs::exists(beside, ec) && Writable(beside)) return beside.string();
    if (IsInstalledExecutable(exe.string())) return inConfig.string();
    if (Writable(exe.parent_path())) return beside.string();
    return inConfig.string();
}

}  // namespace tarvo
