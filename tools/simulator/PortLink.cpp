/*
 * Places a symlink com<number> to a target in a folder, and removes it on destruction only if it
 * still points to that target.
 */
#include "PortLink.h"

#include <filesystem>
#include <system_error>

namespace tarvo::sim {

namespace fs = std::filesystem;

PortLink::~PortLink() {
    Remove();
}

bool PortLink::Create(const std::string& folder, int number, const std::string& target,
                      std::string* error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path link = fs::path(folder) / ("com" + std::to_string(number));
    std::error_code absent;  // a missing link is the normal case, not an error
    // Only an existing symlink is removed first; a regular file of that name stays and makes
    // create_symlink fail.
    if (!ec && fs::is_symlink(fs::symlink_status(link, absent))) fs::remove(link, ec);
    if (!ec) fs::create_symlink(target, link, ec);
    if (ec) {
        if (error) *error = link.string() + ": " + ec.message();
        return false;
    }
    path_ = link.string();
    target_ = target;
    return true;
}

void PortLink::Remove() {
    if (path_.empty()) return;
    std::error_code ec;
    // Removal errors are ignored; path_ is cleared either way, so a second call does nothing.
    if (fs::is_symlink(fs::symlink_status(path_, ec)) && fs::read_symlink(path_, ec) == target_)
        fs::remove(path_, ec);
    path_.clear();
}

}  // namespace tarvo::sim
