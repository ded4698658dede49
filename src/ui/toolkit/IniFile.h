#pragma once
// A tiny INI file: [section] headers and key=value lines. Keys keep the order
// in which they were first written, unknown lines and sections are kept as
// they are, and every write goes to the file at once.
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
    // Sets the key (appending it to its section, or the section to the file,
    // when new) and rewrites the whole file. False with the reason when the
    // file cannot be written; the value stays set in memory.
    bool Write(const std::string& section, const std::string& key, const std::string& value,
               std::string* error);

  private:
    // Index of the line "[section]", or -1.
    int FindSection(const std::string& section) const;
    // Index of the key's line within the section starting at `header`, or -1;
    // `end` gets the index after the section's last non-empty line.
    int FindKey(int header, const std::string& key, int* end) const;
    bool Flush(std::string* error) const;

    std::string path_;
    std::vector<std::string> lines_;
};

}  // namespace tarvo
