#include "SimOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "ParameterStore.h"

namespace tarvo::sim {
namespace {

bool ParseInt(const std::string& text, long low, long high, long* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    *out = value;
    return true;
}

bool ParseChannelList(const std::string& text, std::set<int>* out) {
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        long channel = 0;
        if (!ParseInt(item, 1, 255, &channel)) return false;
        out->insert(static_cast<int>(channel));
    }
    return !out->empty();
}

// "REG:CODE", e.g. 16366:2.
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
    if (errno != 0 || *end != '\0' || !(value >= 0 && value <= 100)) return false;
    *out = value;
    return true;
}

// "ADDR=VALUE", e.g. 17=9: parameter address and the value it holds.
bool ParsePreset(const std::string& text, ModuleConfig* module) {
    const size_t eq = text.find('=');
    long address = 0;
    if (eq == std::string::npos || !ParseInt(text.substr(0, eq), 1, 65535, &address)) return false;
    const std::string number = text.substr(eq + 1);
    if (number.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(number.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
    module->presetValues.emplace_back(static_cast<int32_t>(address), value);
    return true;
}

using ValueHandler = std::function<bool(const std::string&, SimOptions*)>;

ValueHandler PercentInto(double FaultOptions::*field) {
    return [=](const std::string& text, SimOptions* o) {
        return ParsePercent(text, &(o->faults.*field));
    };
}

ValueHandler IntInto(long low, long high, std::function<void(SimOptions*, long)> set) {
    return [=](const std::string& text, SimOptions* o) {
        long value = 0;
        if (!ParseInt(text, low, high, &value)) return false;
        set(o, value);
        return true;
    };
}

const std::map<std::string, ValueHandler>& ValueOptions() {
    static const std::map<std::string, ValueHandler> options = {
        {"--port", IntInto(1, 255, [](SimOptions* o, long v) { o->portNumber = int(v); })},
        {"--link-folder",
         [](const std::string& t, SimOptions* o) {
             o->linkFolder = t;
             return !t.empty();
         }},
        {"--address",
         IntInto(1, 247, [](SimOptions* o, long v) { o->module.slaveAddress = uint8_t(v); })},
        {"--firmware",
         IntInto(0, 999999, [](SimOptions* o, long v) { o->module.firmwareVersion = int32_t(v); })},
        {"--channels",
         IntInto(0, 255, [](SimOptions* o, long v) { o->module.channelCount = int(v); })},
        {"--identity",
         [](const std::string& t, SimOptions* o) {
             o->module.identity = t;
             return !t.empty() && t.size() <= 64;
         }},
        {"--set", [](const std::string& t, SimOptions* o) { return ParsePreset(t, &o->module); }},
        {"--off", [](const std::string& t,
                     SimOptions* o) { return ParseChannelList(t, &o->module.channels.off); }},
        {"--over", [](const std::string& t,
                      SimOptions* o) { return ParseChannelList(t, &o->module.channels.over); }},
        {"--under", [](const std::string& t,
                       SimOptions* o) { return ParseChannelList(t, &o->module.channels.under); }},
        {"--invalid-status",
         IntInto(0, 65534,
                 [](SimOptions* o, long v) { o->module.invalidStatusRegister = int(v); })},
        {"--delay", IntInto(0, 60000, [](SimOptions* o, long v) { o->faults.delayMs = int(v); })},
        {"--bad-crc-every",
         IntInto(1, 1000000, [](SimOptions* o, long v) { o->faults.badCrcEvery = int(v); })},
        {"--exception",
         [](const std::string& t, SimOptions* o) { return ParseException(t, &o->faults); }},
        {"--exception-skip",
         IntInto(0, 1000000000, [](SimOptions* o, long v) { o->faults.exceptionSkip = int(v); })},
        {"--exception-times",
         IntInto(0, 1000000000, [](SimOptions* o, long v) { o->faults.exceptionTimes = int(v); })},
        {"--silent-after",
         IntInto(0, 1000000000, [](SimOptions* o, long v) { o->faults.silentAfter = int(v); })},
        {"--bad-crc-rate", PercentInto(&FaultOptions::badCrcPercent)},
        {"--stray-rate", PercentInto(&FaultOptions::strayPercent)},
        {"--cut-short-rate", PercentInto(&FaultOptions::cutShortPercent)},
        {"--exception-rate", PercentInto(&FaultOptions::exceptionPercent)},
        {"--silence-rate", PercentInto(&FaultOptions::silencePercent)},
        {"--silence-length",
         IntInto(1, 600000, [](SimOptions* o, long v) { o->faults.silenceLengthMs = int(v); })},
        {"--seed",
         IntInto(0, 4294967295L, [](SimOptions* o, long v) { o->faults.seed = uint32_t(v); })},
        {"--record",
         [](const std::string& t, SimOptions* o) {
             o->recordPath = t;
             return !t.empty();
         }},
        {"--line",
         [](const std::string& t, SimOptions* o) {
             SerialSettings settings;
             if (!ParseLineSpec(t, &settings)) return false;
             o->line.settings = settings;
             return true;
         }},
        {"--tcp", IntInto(0, 65535, [](SimOptions* o, long v) { o->tcpPort = int(v); })},
        {"--bind",
         [](const std::string& t, SimOptions* o) {
             o->bindAddress = t;
             return !t.empty();
         }},
        {"--silence-ms", IntInto(1, 1000, [](SimOptions* o, long v) { o->silenceMs = int(v); })},
    };
    return options;
}

bool ApplyFlag(const std::string& name, SimOptions* o) {
    if (name == "--help" || name == "-h")
        o->help = true;
    else if (name == "--no-link")
        o->link = false;
    else if (name == "--exit-with-parent")
        o->exitWithParent = true;
    else if (name == "--modbus-tcp")
        o->modbusTcp = true;
    else if (name == "--pace")
        o->line.pace = true;
    else if (name == "--no-answer")
        o->faults.noAnswer = true;
    else if (name == "--stray-byte")
        o->faults.strayByte = true;
    else
        return false;
    return true;
}

}  // namespace

bool ParseOptions(int argc, const char* const* argv, SimOptions* options, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool hasValue = false;
        const size_t eq = name.find('=');
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (!hasValue && ApplyFlag(name, options)) continue;
        const auto handler = ValueOptions().find(name);
        if (handler == ValueOptions().end()) {
            *error = "unknown option " + name + " (see --help)";
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                *error = name + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (!handler->second(value, options)) {
            *error = "bad value for " + name + ": \"" + value + "\" (see --help)";
            return false;
        }
    }
    if (options->modbusTcp && options->tcpPort < 0) {
        *error = "--modbus-tcp needs --tcp PORT";
        return false;
    }
    // Only now is the firmware version, and with it the catalogue, known.
    const ParameterStore store(options->module.firmwareVersion);
    for (const auto& preset : options->module.presetValues) {
        if (!store.Find(preset.first)) {
            *error = "--set: no parameter at address " + std::to_string(preset.first) +
                     " in the catalogue of firmware " +
                     std::to_string(options->module.firmwareVersion);
            return false;
        }
    }
    return true;
}

std::string UsageText() {
    return R"(Usage: tarvo-sim [options]

Serves one simulated TARVO 740-742 module as a Modbus RTU slave on a
pseudo-terminal. Prints two lines on start:
  device <pty path>
  link <link path>          (only when a link was made)
and serves until SIGINT or SIGTERM, then removes its link.

Port:
  --port N             link number: the tool lists the pty as COM N
                       (default 100; 1-96 belong to real serial devices)
  --link-folder DIR    folder of the link (default: the tool's port folder,
                       $XDG_CONFIG_HOME/tarvo-max/ports or ~/.config/tarvo-max/ports)
  --no-link            make no link; use the printed device path
  --line RATE,8PS      the module's line settings, e.g. 38400,8E1: parity N, E
                       or O, stop bits 1 or 2; it hears only requests sent
                       with the tool's port set to them (default: any);
                       a pty drops the parity bit, so parity is told by
                       the input parity check the tool sets with it
  --pace               send each reply byte after its wire time at the rate
                       the tool's port is set to (start, 8 data, parity and
                       stop bits), as a real line would
  --exit-with-parent   stop when the program that started it ends

Network (instead of a pty):
  --tcp PORT           serve over TCP on PORT (0: a free port), as a serial
                       device server does: RTU frames, CRC and all; prints
                       "tcp ADDRESS:PORT" on start instead of the two lines
                       above. One client at a time: a second one is refused
                       (its connection closed at once) while the first stays
  --modbus-tcp         with --tcp: Modbus TCP frames (MBAP header, unit id =
                       slave address, no CRC), as a Modbus TCP gateway
  --bind ADDR          the address to listen on (default 127.0.0.1; ::1 for
                       IPv6)

Module:
  --address N          slave address, 1-247 (default 1)
  --firmware N         firmware version (default 136); below 135 the older
                       parameter catalogue and CHANS at register 9752
  --channels N         channel count reported by CHANS, 0-255 (default 8);
                       values above 9 exist to test the tool's guard
  --identity TEXT      the whole identity text, at most 64 bytes
                       (default "KVT742-<firmware>")
  --invalid-status REG answer the status query of register REG with a word
                       lacking bit 21, as for a page the module does not have
  --set ADDR=VALUE     the parameter at address ADDR holds VALUE from the
                       start, even outside its range or option list
                       (repeatable; e.g. --set 17=9 for an unknown baud rate)
  --off LIST           channels (from 1, comma separated) switched off: -88888
  --over LIST          channels over range: 99999
  --under LIST         channels under range: -99999

Faults:
  --no-answer          never reply
  --delay MS           wait MS milliseconds before each reply
  --bad-crc-every N    spoil the CRC of every N-th reply
  --stray-byte         send one byte 0xFF before each reply
  --exception REG:CODE answer every request touching register REG with
                       exception CODE
  --exception-skip N   let the first N requests touching REG through first
  --exception-times N  then refuse only N of them (default: all)
  --silent-after N     reply to N requests, then to none

Faults by chance (PCT: percent of replies, decimals allowed):
  --bad-crc-rate PCT   spoil the CRC
  --stray-rate PCT     send one to three random bytes before the reply
  --cut-short-rate PCT send only a random leading part of the reply
  --exception-rate PCT answer with a random exception 1-4 instead; a
                       refused write does not take effect
  --silence-rate PCT   fall silent for --silence-length MS (default 3000)
  --seed N             seed of the chance faults (default 1); the same seed
                       and the same requests give the same faults

Other:
  --record FILE        write every request as one JSON line:
                       {"t":s,"addr":a,"fn":f,"start":r,"count":n[,"value":v]}
  --silence-ms MS      gap that ends a frame of unknown layout (default 10)
  --help               this text

Odd start registers are refused with exception 2; odd, zero or too large
counts with exception 3; unknown registers with exception 2; a write below
the level of the key register's access code, or to a read-only parameter,
with exception 4; a value outside the parameter's range with exception 3.
)";
}

}  // namespace tarvo::sim
