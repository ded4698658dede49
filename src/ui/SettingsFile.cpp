/*
 * Loads and saves a property store at a fixed path. Each call reports a failure on stderr and
 * returns false.
 */
#include "SettingsFile.h"

#include <cstdio>
#include <filesystem>

#include "toolkit/PropertyStore.h"

namespace tarvo {

SettingsFile::SettingsFile(std::string path)
    : path_(std::move(path)), store_(std::make_unique<PropertyStore>("-1")) {}

SettingsFile::~SettingsFile() = default;

bool SettingsFile::Load() {
    std::string error;
    if (store_->Load(path_, &error)) return true;
    std::fprintf(stderr, "tarvo-max: settings not loaded: %s\n", error.c_str());
    return false;
}

bool SettingsFile::Save() {
    std::error_code ec;
    const auto folder = std::filesystem::path(path_).parent_path();
    // A failure to create the folder is ignored here; the save that follows then fails and reports
    // it.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::string error;
    if (store_->Save(path_, &error)) return true;
    std::fprintf(stderr, "tarvo-max: settings not saved: %s\n", error.c_str());
    return false;
}

}  // namespace tarvo
