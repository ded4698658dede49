/*
 * Keeps an ordered list of keys, each with a get and a set callback, and moves their values
 * between the controls and one section of an INI file through IniFile. Plain getters are wrapped
 * into optional ones, so Load and Save handle both kinds the same way.
 */
#include "PropertyStore.h"

#include "IniFile.h"

namespace tarvo {

PropertyStore::PropertyStore(std::string section) : section_(std::move(section)) {}

void PropertyStore::Add(std::string key, Getter get, Setter set) {
    AddOptional(
        std::move(key), [get = std::move(get)] { return std::optional<std::string>(get()); },
        std::move(set));
}

void PropertyStore::AddOptional(std::string key, OptionalGetter get, Setter set) {
    properties_.push_back({std::move(key), std::move(get), std::move(set)});
}

bool PropertyStore::Load(const std::string& path, std::string* error) const {
    IniFile ini(path);
    if (!ini.Read(error)) return false;
    bool ok = true;
    for (const auto& p : properties_) {
        const auto value = ini.Value(section_, p.key);
        // A key absent from the file is skipped. A setter that refuses its text makes the result
        // false, but the remaining keys are still applied.
        if (value && !p.set(*value)) {
            // Only the first failure is reported, as key: "text".
            if (ok && error) *error = p.key + ": \"" + *value + "\"";
            ok = false;
        }
    }
    return ok;
}

bool PropertyStore::Save(const std::string& path, std::string* error) const {
    IniFile ini(path);
    // Reads the file first so that sections and keys this store does not own survive the save; a
    // failed read stops before anything is written.
    if (!ini.Read(error)) return false;
    for (const auto& p : properties_)
        if (const std::optional<std::string> value = p.get()) ini.Set(section_, p.key, *value);
    return ini.Save(error);
}

}  // namespace tarvo
