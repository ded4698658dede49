#pragma once
// The window's settings file: the features register their keys, the window
// loads them when shown and saves them when a port is opened and on close.
// A file that cannot be read or written is said on stderr; the caller warns
// the user.
#include <memory>
#include <string>

namespace tarvo {

class PropertyStore;

class SettingsFile {
  public:
    explicit SettingsFile(std::string path);
    ~SettingsFile();
    PropertyStore& Store() { return *store_; }
    const std::string& Path() const { return path_; }
    bool Load();
    // Creates the folder the file goes into when it is missing.
    bool Save();

  private:
    std::string path_;
    std::unique_ptr<PropertyStore> store_;
};

}  // namespace tarvo
