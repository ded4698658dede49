#pragma once
// The values tarvo-sim's options and the keys of a --module take: numbers
// within limits, channel lists, exceptions, percentages and preset values.
// Each is false for text it cannot take whole.

#include <functional>
#include <set>
#include <string>

#include "FaultInjector.h"
#include "SimulatedModule.h"

namespace tarvo::sim {

bool ParseInt(const std::string& text, long low, long high, long* out);
// Channel numbers 1-255 separated by `separator`, at least one.
bool ParseChannelList(const std::string& text, char separator, std::set<int>* out);
// "REG:CODE", e.g. 16366:2.
bool ParseException(const std::string& text, FaultOptions* faults);
// 0 to 100, decimals allowed.
bool ParsePercent(const std::string& text, double* out);
// "ADDR=VALUE", e.g. 17=9: parameter address and the value it holds.
bool ParsePreset(const std::string& text, ModuleConfig* module);
// A handler of a whole number from `low` to `high` that `set` stores in a
// `Target` (the options, a module being described).
template <typename Target>
std::function<bool(const std::string&, Target*)> IntSetter(long low, long high,
                                                           std::function<void(Target*, long)> set) {
    return [=](const std::string& text, Target* target) {
        long value = 0;
        if (!ParseInt(text, low, high, &value)) return false;
        set(target, value);
        return true;
    };
}

// The first preset whose address the catalogue of the module's firmware
// lacks, as a message; empty when all are there.
std::string MissingPreset(const ModuleConfig& module);

}  // namespace tarvo::sim
