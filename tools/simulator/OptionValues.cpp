/*
 * Parses option and key values strictly: each function takes the whole text or fails. Output is
 * written only on success, except in ParseChannelList, which may already have inserted some
 * channels before it meets a bad item.
 */
#include "OptionValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "ParameterStore.h"

namespace tarvo::sim {

bool ParseInt(const std::string& text, long low, long high, long* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Trailing characters, overflow and out-of-range values fail; strtol still skips leading
    // spaces and accepts a sign, so " 7" or "+7" pass.
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    *out = value;
    return true;
}

bool ParseChannelList(const std::string& text, char separator, std::set<int>* out) {
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, separator)) {
        long channel = 0;
        if (!ParseInt(item, 1, 255, &channel)) return false;
        out->insert(static_cast<int>(channel));
    }
    // Empty text yields no items and fails unless `out` already held channels; an empty item, as
    // in "3++5", fails in ParseInt.
    return !out->empty();
}

bool ParseException(const std::string& text, FaultOptions* faults) {
    const size_t colon = text.find(':');
    long reg = 0, code = 0;
    if (colon == std::string::npos || !ParseInt(text.substr(0, colon), 0, 65535, &reg) ||
        !ParseInt(text.substr(colon + 1), 1, 255, &code))
        return false;
    faults->exceptionRegister = static_cast<int>(reg);
    faults->exceptionCode = static_cast<uint8_t>(code);
    return true;
}

bool ParsePercent(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The negated range test also rejects NaN, which fails every comparison.
    if (errno != 0 || *end != '\0' || !(value >= 0 && value <= 100)) return false;
    *out = value;
    return true;
}

bool ParsePreset(const std::string& text, ModuleConfig* module) {
    const size_t eq = text.find('=');
    long address = 0;
    if (eq == std::string::npos || !ParseInt(text.substr(0, eq), 1, 65535, &address)) return false;
    const std::string number = text.substr(eq + 1);
    if (number.empty()) return false;
    char* end = nullptr;
    errno = 0;
    // strtof accepts forms such as 1e3 or inf; isfinite refuses infinities and NaN, and errno
    // catches values out of float range.
    const float value = std::strtof(number.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
    module->presetValues.emplace_back(static_cast<int32_t>(address), value);
    return true;
}

std::string MissingPreset(const ModuleConfig& module) {
    // Builds a fresh catalogue for the firmware on each call and reports only the first missing
    // address.
    const ParameterStore store(module.firmwareVersion);
    for (const auto& preset : module.presetValues)
        if (!store.Find(preset.first))
            return "no parameter at address " + std::to_string(preset.first) +
                   " in the catalogue of firmware " + std::to_string(module.firmwareVersion);
    return {};
}

}  // namespace tarvo::sim
