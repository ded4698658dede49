#pragma once
// Persists a list of control properties as keys of one INI section, written
// in the order in which they were added.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class PropertyStore {
  public:
    using Getter = std::function<std::string()>;
    // A value that may be absent: nothing is written then, and the file
    // keeps what it holds.
    using OptionalGetter = std::function<std::optional<std::string>()>;
    // Applies a stored text; false when the text cannot be applied.
    using Setter = std::function<bool(const std::string&)>;

    explicit PropertyStore(std::string section);

    void Add(std::string key, Getter get, Setter set);
    void AddOptional(std::string key, OptionalGetter get, Setter set);

    // Applies every stored key that is present; a missing key leaves its
    // control alone. False when the file cannot be read or a value cannot be
    // applied; the other values are applied all the same.
    bool Load(const std::string& path, std::string* error) const;
    // Writes every key in order, keeping the file's other lines, in one save
    // that replaces the file whole; false when it fails (the old file stays).
    bool Save(const std::string& path, std::string* error) const;

  private:
    struct Property {
        std::string key;
        OptionalGetter get;
        Setter set;
    };
    std::string section_;
    std::vector<Property> properties_;
};

}  // namespace tarvo
