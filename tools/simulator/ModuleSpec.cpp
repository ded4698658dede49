/*
 * Turns a module description such as 5,line=38400:8O1,off=3+5 into a LineModuleSpec. The address
 * comes first; each further comma-separated item is then applied to a Draft, either as a bare flag
 * or through the handler of its key. Finish checks the presets against the firmware's catalogue
 * and appends the communication rows for the address and line after them. The spec is written out
 * only when every step succeeds.
 */
#include "ModuleSpec.h"

#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "LineRows.h"
#include "OptionValues.h"
#include "ParameterStore.h"
#include "SimulatedLine.h"

namespace tarvo::sim {
namespace {

// The line settings stay outside the spec because they reach the module only as row values, added
// in Finish.
struct Draft {
    LineModuleSpec spec;
    SerialSettings line;
};

using KeyHandler = std::function<bool(const std::string&, Draft*)>;

KeyHandler IntKey(long low, long high, std::function<void(Draft*, long)> set) {
    return IntSetter<Draft>(low, high, std::move(set));
}

// Channel numbers are inserted into the set the member pointer picks, so channels from the
// defaults and from repeated keys accumulate rather than replace.
KeyHandler ChannelsKey(std::set<int> ChannelStates::*field) {
    return [=](const std::string& text, Draft* d) {
        return ParseChannelList(text, '+', &(d->spec.module.channels.*field));
    };
}

// "38400:8O1": the line settings with a colon, the comma being taken.
bool ParseLineKey(const std::string& text, SerialSettings* line) {
    std::string spec = text;
    const size_t colon = spec.find(':');
    // Text without a colon is refused; only the first colon becomes a comma, so 38400:8O1 reaches
    // ParseLineSpec as 38400,8O1.
    if (colon == std::string::npos) return false;
    spec[colon] = ',';
    return ParseLineSpec(spec, line);
}

const std::map<std::string, KeyHandler>& ValueKeys() {
    // Built once on first use; a handler returning false is reported by ApplyKey as a bad value.
    static const std::map<std::string, KeyHandler> keys = {
        {"firmware",
         IntKey(0, 999999, [](Draft* d, long v) { d->spec.module.firmwareVersion = int32_t(v); })},
        {"channels",
         IntKey(0, 255, [](Draft* d, long v) { d->spec.module.channelCount = int(v); })},
        {"identity",
         [](const std::string& t, Draft* d) {
             // The text is stored before the check, but a false result stops parsing, so the spec
             // is never written out.
             d->spec.module.identity = t;
             return !t.empty() && t.size() <= 64;
         }},
        {"line", [](const std::string& t, Draft* d) { return ParseLineKey(t, &d->line); }},
        {"set", [](const std::string& t, Draft* d) { return ParsePreset(t, &d->spec.module); }},
        {"off", ChannelsKey(&ChannelStates::off)},
        {"over", ChannelsKey(&ChannelStates::over)},
        {"under", ChannelsKey(&ChannelStates::under)},
        {"delay", IntKey(0, 60000, [](Draft* d, long v) { d->spec.faults.delayMs = int(v); })},
        {"badcrc",
         IntKey(1, 1000000, [](Draft* d, long v) { d->spec.faults.badCrcEvery = int(v); })},
        {"exception",
         [](const std::string& t, Draft* d) { return ParseException(t, &d->spec.faults); }},
        {"silent-after",
         IntKey(0, 1000000000, [](Draft* d, long v) { d->spec.faults.silentAfter = int(v); })},
    };
    return keys;
}

bool ApplyFlagKey(const std::string& key, Draft* d) {
    // Flags take no value: silent=1 is not tried here and ends as an unknown key, since no value
    // key has that name.
    if (key == "silent")
        d->spec.silent = true;
    else if (key == "no-answer")
        d->spec.faults.noAnswer = true;
    else if (key == "stray")
        d->spec.faults.strayByte = true;
    else
        return false;
    return true;
}

bool ApplyKey(const std::string& item, Draft* d, std::string* error) {
    const size_t eq = item.find('=');
    const std::string key = item.substr(0, eq);
    // A bare item is tried as a flag first; the bare name of a value key, such as firmware, falls
    // through and is reported as unknown.
    if (eq == std::string::npos && ApplyFlagKey(key, d)) return true;
    const auto handler = ValueKeys().find(key);
    if (handler == ValueKeys().end() || eq == std::string::npos) {
        *error = "unknown key \"" + item + "\"";
        return false;
    }
    // Everything after the first '=' is the value, so set=17=9 hands 17=9 to ParsePreset.
    if (!handler->second(item.substr(eq + 1), d)) {
        *error = "bad value in \"" + item + "\"";
        return false;
    }
    return true;
}

// Presets checked against the catalogue, then the communication rows for
// the address and the line, which win over presets of the same rows.
bool Finish(Draft* d, std::string* error) {
    ModuleConfig& module = d->spec.module;
    // This runs before the row values are appended, so only presets the user gave can fail the
    // check.
    if (const std::string missing = MissingPreset(module); !missing.empty()) {
        *error = "set: " + missing;
        return false;
    }
    std::vector<std::pair<int32_t, float>> rows;
    // The rows are built from the address and line as they stand after every key, so a line= key
    // anywhere in the text counts.
    if (!RowsFor(ParameterStore(module.firmwareVersion), module.slaveAddress, d->line, &rows,
                 error))
        return false;
    module.presetValues.insert(module.presetValues.end(), rows.begin(), rows.end());
    module.onLine = true;
    return true;
}

}  // namespace

bool ParseModuleSpec(const std::string& text, const LineModuleSpec& defaults,
                     const SerialSettings& defaultLine, LineModuleSpec* spec, std::string* error) {
    // Starts from the defaults, so keys left out keep the defaults' module, faults and silent
    // flag.
    Draft draft{defaults, defaultLine};
    std::stringstream stream(text);
    std::string item;
    long address = 0;
    // The first item must be the address alone, 1 to 247; "0,..." or "firmware=1,5" fail here.
    if (!std::getline(stream, item, ',') || !ParseInt(item, 1, 247, &address)) {
        *error = "\"" + text + "\": the slave address (1-247) comes first";
        return false;
    }
    draft.spec.module.slaveAddress = static_cast<uint8_t>(address);
    // Items apply left to right, so a repeated key overwrites the earlier value, except set, off,
    // over and under, which add to it.
    while (std::getline(stream, item, ',')) {
        if (!ApplyKey(item, &draft, error)) {
            *error = "\"" + text + "\": " + *error;
            return false;
        }
    }
    if (!Finish(&draft, error)) {
        *error = "\"" + text + "\": " + *error;
        return false;
    }
    *spec = draft.spec;
    return true;
}

std::string ModuleSpecKeys() {
    return R"(                         firmware=N        firmware version (default 136)
                         channels=N        channel count (default 8)
                         identity=TEXT     the whole identity text, at most
                                           64 bytes, no comma (default
                                           "KVT742-<firmware> A<address>
                                           #<number>")
                         line=RATE:8PS     its rate, parity and stop bits,
                                           e.g. 38400:8O1 (default: --line,
                                           else the factory 19200:8E1);
                                           2400 to 230400, as its BAVD row
                                           offers
                         set=ADDR=VALUE    a parameter's value from the
                                           start (repeatable)
                         off=LIST, over=LIST, under=LIST
                                           channels (from 1, joined with +)
                                           off, over or under range: off=3+5
                         silent            starts silent (see "back" below)
                         no-answer         takes requests, never replies
                         delay=MS          replies MS ms late (a slow module)
                         badcrc=N          spoils every N-th reply's CRC
                         stray             sends 0xFF before each reply
                         exception=REG:CODE
                                           answers requests touching REG
                                           with exception CODE
                         silent-after=N    replies to N requests, then none
)";
}

}  // namespace tarvo::sim
