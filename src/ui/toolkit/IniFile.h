#pragma once
// A tiny INI file: [section] headers and key=value lines. Keys keep the order
// in which they were first written, unknown lines and sections are kept as
// they are. The file is only ever replaced whole: a failed save (disk full,
// folder gone) leaves the old file as it was.
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class IniFile {
  public:
    explicit IniFile(std::string path);

    const std::string& Path() const { return path_; }
    // Reads the file. A file that does not exist reads as empty; a file that
    // exists but cannot be read gives false and the reason in `error`.
    bool Read(std::string* error);
    std::optional<std::string> Value(const std::string& section, const std::string& key) const;
    // Sets the key in memory, appending it to its section, or the section to
    // the file, when new.
    void Set(const std::string& section, const std::string& key, const std::string& value);
    // Writes every line to a new file beside the old one and renames it over
    // the old one. False with the reason when anything fails.
    bool Save(std::string* error) const;
    // Set, then Save; the value stays set in memory when the save fails.
    bool Write(const std::string& section, const std::string& key, const std::string& value,
               std::string* error);

  private:
    // Index of the line "[section]", or -1.
    int FindSection(const std::string& section) const;
    // Index of the key's line within the section starting at `header`, or -1;
    // `end` gets the index after the section's last non-empty line.
    int FindKey(int header, const std::string& key, int* end) const;

    std::string path_;
    std::vector<std::string> lines_;
};

}  // namespace tarvo
