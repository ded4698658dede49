/*
 * Turns tarvo-sim's argv into a SimOptions. Each argument is tried as a bare flag, then looked up
 * in a table of value options whose handlers check the value and store it, and the names that took
 * a value are collected. After the loop the cross-checks run in order: --modbus-tcp needs --tcp,
 * presets are checked once the firmware is known, then the line-mode rules are applied and the
 * --module texts are parsed into lineModules. A handler's false becomes a message naming the
 * option and its value.
 */
#include "SimOptions.h"

#include <functional>
#include <map>
#include <set>
#include <utility>

#include "ModuleSpec.h"
#include "OptionValues.h"

namespace tarvo::sim {
namespace {

using ValueHandler = std::function<bool(const std::string&, SimOptions*)>;

// Lets every rate option share one parser. For example, &FaultOptions::badCrcPercent makes
// "--bad-crc-rate 2.5" go through ParsePercent into o->faults.badCrcPercent, and the handler
// returns ParsePercent's result.
ValueHandler PercentInto(double FaultOptions::*field) {
    // The member pointer is captured by value, so the handler stays valid after this call returns.
    return [=](const std::string& text, SimOptions* o) {
        return ParsePercent(text, &(o->faults.*field));
    };
}

// Shorthand so that each table entry gives only its allowed range and the field it sets; the range
// check itself is done by IntSetter.
ValueHandler IntInto(long low, long high, std::function<void(SimOptions*, long)> set) {
    return IntSetter<SimOptions>(low, high, std::move(set));
}

// The table is built once, on the first call, as a function-local static and shared by every later
// lookup. Its keys are bare option names, so "--port=5" is found here only after ParseOptions has
// split it at '='.
const std::map<std::string, ValueHandler>& ValueOptions() {
    static const std::map<std::string, ValueHandler> options = {
        {"--port", IntInto(1, 255, [](SimOptions* o, long v) { o->portNumber = int(v); })},
        {"--link-folder",
         [](const std::string& t, SimOptions* o) {
             o->linkFolder = t;
             // An empty folder is refused, because an empty linkFolder already means the tool's
             // own port folder.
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
             // size() counts bytes, so a text with multibyte UTF-8 characters fits fewer than 64
             // characters.
             return !t.empty() && t.size() <= 64;
         }},
        {"--set", [](const std::string& t, SimOptions* o) { return ParsePreset(t, &o->module); }},
        {"--off", [](const std::string& t,
                     SimOptions* o) { return ParseChannelList(t, ',', &o->module.channels.off); }},
        {"--over", [](const std::string& t,
                      SimOptions* o) { return ParseChannelList(t, ',', &o->module.channels.over); }},
        {"--under", [](const std::string& t,
                       SimOptions* o) { return ParseChannelList(t, ',', &o->module.channels.under); }},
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
             // An empty recordPath means no record, so an empty value is refused rather than
             // quietly turning recording off.
             return !t.empty();
         }},
        {"--line",
         [](const std::string& t, SimOptions* o) {
             // The text is parsed into a local first, so a failed parse leaves o->line.settings as
             // it was; LineSettings falls back to the factory line while it holds nothing.
             SerialSettings settings;
             if (!ParseLineSpec(t, &settings)) return false;
             o->line.settings = settings;
             return true;
         }},
        {"--tcp", IntInto(0, 65535, [](SimOptions* o, long v) { o->tcpPort = int(v); })},
        {"--bind",
         [](const std::string& t, SimOptions* o) {
             o->bindAddress = t;
             // An empty address could not be listened on, so it is refused here.
             return !t.empty();
         }},
        {"--silence-ms", IntInto(1, 1000, [](SimOptions* o, long v) { o->silenceMs = int(v); })},
        {"--module",
         [](const std::string& t, SimOptions* o) {
             // Module texts are kept as given and always accepted here. CheckLine parses them
             // after every option has been read, because they take the final fault options and
             // line settings as their defaults.
             o->moduleTexts.push_back(t);
             return true;
         }},
        {"--foreign-master",
         IntInto(5, 600000, [](SimOptions* o, long v) { o->foreignMasterMs = int(v); })},
        {"--control",
         [](const std::string& t, SimOptions* o) {
             // An empty controlPath means no control channel, and CheckLine tests for exactly
             // that.
             o->controlPath = t;
             return !t.empty();
         }},
    };
    return options;
}

// Sets the field for a flag that takes no value and reports whether the name was one. ParseOptions
// calls it only when no '=' value is attached: "--pace=1" skips this, finds no "--pace" in the
// table and fails as an unknown option. "-h" is the only short name.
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
    else if (name == "--no-modules")
        o->noModules = true;
    else
        return false;
    return true;
}

// The one module's own options, which a line's modules take as keys.
constexpr const char* kOneModuleOptions[] = {"--address",  "--firmware", "--channels",
                                             "--identity", "--set",      "--off",
                                             "--over",     "--under",    "--invalid-status"};

// Writes the message unconditionally, so `error` must not be null. Returning false lets callers
// write "return Refuse(...)".
bool Refuse(const std::string& message, std::string* error) {
    *error = message;
    return false;
}

// A line's modules parsed, and what only a line or only one module takes.
bool CheckLine(const std::set<std::string>& given, SimOptions* o, std::string* error) {
    // Mirrors LineMode(), which cannot be used yet because lineModules is filled only further down
    // this function.
    const bool line = !o->moduleTexts.empty() || o->noModules;
    if (!o->moduleTexts.empty() && o->noModules)
        return Refuse("--module and --no-modules exclude each other", error);
    // The other master and the control channel act on a line's modules, so without a line they are
    // refused. The order of the checks decides which message appears when several rules are
    // broken.
    if (!line && o->foreignMasterMs > 0)
        return Refuse("--foreign-master needs a line: --module or --no-modules", error);
    if (!line && !o->controlPath.empty())
        return Refuse("--control needs a line: --module or --no-modules", error);
    if (o->foreignMasterMs > 0 && o->modbusTcp)
        return Refuse("--foreign-master: a Modbus TCP gateway passes on no other master's frames",
                      error);
    // A single module needs no further checks.
    if (!line) return true;
    // `given` holds option names with any '=' value split off. "--module 5 --address 3" therefore
    // fails here, naming --address.
    for (const char* option : kOneModuleOptions)
        if (given.count(option))
            return Refuse(std::string(option) +
                              " is for the one module; give a line's module its keys in --module",
                          error);
    // Each spec starts from a default ModuleConfig and the global fault options, with the line's
    // settings passed alongside. A module's own keys override these, as the help text says.
    const LineModuleSpec defaults{ModuleConfig{}, o->faults, false};
    for (const std::string& text : o->moduleTexts) {
        LineModuleSpec spec;
        if (!ParseModuleSpec(text, defaults, o->LineSettings(), &spec, error)) {
            *error = "--module " + *error;
            return false;
        }
        // Specs are appended in the order given, which is the module numbering 1, 2, ... that the
        // help text describes.
        o->lineModules.push_back(spec);
    }
    return true;
}

}  // namespace

// Uses --line's settings when they were given, else FactoryLine(); the help text gives the factory
// line as 19200,8E1.
SerialSettings SimOptions::LineSettings() const {
    return line.settings ? *line.settings : FactoryLine();
}

bool ParseOptions(int argc, const char* const* argv, SimOptions* options, std::string* error) {
    // Records the names of options that took a value, for CheckLine's one-module check. Bare flags
    // are never added.
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::string value;
        bool hasValue = false;
        const size_t eq = name.find('=');
        // Only arguments starting with "--" are split, and at the first '='. "--identity=a=b"
        // gives the name "--identity" and the value "a=b", while "-h=x" stays whole and fails as
        // unknown.
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // Flags are tried first, so a flag name never reaches the table lookup.
        if (!hasValue && ApplyFlag(name, options)) continue;
        const auto handler = ValueOptions().find(name);
        if (handler == ValueOptions().end()) {
            *error = "unknown option " + name + " (see --help)";
            return false;
        }
        // Without '=', the next argument is the value, even one that starts with "--", and ++i
        // keeps it from being read as an option. "--port" given last is reported as needing a
        // value.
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
        // A repeated option such as --set runs its handler each time, but the set keeps its name
        // only once.
        given.insert(name);
    }
    // Checked after the loop because --modbus-tcp may come before --tcp; tcpPort is still -1 when
    // no --tcp was given.
    if (options->modbusTcp && options->tcpPort < 0) {
        *error = "--modbus-tcp needs --tcp PORT";
        return false;
    }
    // Only now is the firmware version, and with it the catalogue, known.
    if (const std::string missing = MissingPreset(options->module); !missing.empty())
        return Refuse("--set: " + missing, error);
    // Runs last, so the --module texts are parsed only when every other option has been accepted.
    return CheckLine(given, options, error);
}

// The help text is two raw string literals with ModuleSpecKeys() inserted between them, so the
// list of --module keys comes from that function's text.
std::string UsageText() {
    return R"(Usage: tarvo-sim [options]
       tarvo-sim --module ADDRESS[,KEY=VALUE...] ... [options]

Serves one simulated TARVO 740-742 module, or a line of several (--module),
as Modbus RTU slaves on a pseudo-terminal. Prints on start:
  module <number> address <a> <line> answering <identity>   (a line's modules)
  device <pty path>
  link <link path>          (only when a link was made)
and serves until SIGINT or SIGTERM, then removes its link.

Port:
  --port N             link number: the tool lists the pty as COM N
                       (default 100; 1-96 belong to real serial devices)
  --link-folder DIR    folder of the link (default: the tool's port folder,
                       $XDG_CONFIG_HOME/tarvo-max/ports or ~/.config/tarvo-max/ports)
  --no-link            make no link; use the printed device path
  --line RATE,8PS      the module's line settings, e.g. 38400,8E1: parity N,
                       E or O, stop bits 1 or 2; it hears only requests sent
                       with the tool's port set to them (default: any; for
                       a line of modules see below);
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

A line of several modules (on the pty or behind --tcp):
  --module ADDRESS[,KEY=VALUE...]
                       a module at slave address ADDRESS (1-247); repeat
                       for each module. Modules are numbered 1, 2, ... in
                       their order (a module added later takes the next
                       number). Each has its own parameters, access level,
                       live values and faults. Keys:
)" + ModuleSpecKeys() +
           R"(  --no-modules         a line with no module at all (an empty line, or one
                       with only another master on it)
  --line RATE,8PS      the line's settings: what its modules start with
                       (default: the factory 19200,8E1), the serial side of
                       the gateway with --tcp, and the other master's
  --foreign-master MS  another master on the line: every MS milliseconds it
                       reads input registers 0-15 of the next module in
                       turn (address 1 on a line without one), at the
                       line's settings, and that module replies; the tool
                       hears both (with --tcp only as RTU frames)
  --control PATH       take commands from PATH: "-" standard input, or a
                       named pipe (made when missing), one a line; answers
                       go to standard output:
                         silent TARGET   fall silent, as if unplugged
                         back TARGET     answer again, holding what it held
                         remove TARGET   taken off the line
                         add SPEC        a module joins (SPEC as --module)
                         add             a module fresh from the factory
                                         joins: address 1, 19200,8E1
                         replace SPEC    the modules at SPEC's address give
                                         way to a new one
                         list            every module on the line
                       TARGET: an address (all modules there) or #N (module
                       number N). The answer: a line per module concerned,
                       then "ok" once the change is in force, or
                       "error: REASON".

On a line, a module hears a request only when the tool's port is set to
the module's own rate, parity and stop bits (its rows BAVD, OES and STOP)
and answers only at its own address (its row ADD); a broadcast (address 0)
is carried out by every module that hears it, and none answers. A write to
these rows is answered at the old address and settings, then the module
hears only the new ones. Channel c of the module at address A reads
A x 100 + c, plus 0.01 x its number (modulo 40), plus at most +-0.1 of
motion; its identity is "KVT742-<firmware> A<address> #<number>" unless
given. Modules at one address all answer together: where their replies'
bytes differ they collide (the bits both send, the others low), and since
two modules never reply in step to the bit, what the tool receives never
passes its CRC, even where the replies agree.
A Modbus TCP gateway (--modbus-tcp) passes on only replies whose CRC
checks. The request record holds every request heard, with the line
settings it was sent at and the modules that took it:
  {"t":s,"addr":a,"fn":f,"start":r,"count":n,"line":"19200,8E1","modules":[3]}
The fault options apply to every module of a line; a module's keys win.

Odd start registers are refused with exception 2; odd, zero or too large
counts with exception 3; unknown registers with exception 2; a write below
the level of the key register's access code, or to a read-only parameter,
with exception 4; a value outside the parameter's range with exception 3.
)";
}

}  // namespace tarvo::sim
