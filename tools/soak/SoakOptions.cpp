/*
 * Turns tarvo-soak's command line into a SoakOptions, builds the fault arguments for the simulator
 * from it, and supplies the help text. ParseSoakOptions reads argv in name and value pairs and
 * checks each value with Number against that option's range. SimulatorArguments then passes on
 * only the fault settings and the seed; duration, time-out and retries stay with the soak's own
 * master. The usage text repeats the initialisers in SoakOptions, so the two must change together.
 */
#include "SoakOptions.h"

#include <cerrno>
#include <cstdlib>

namespace tarvo::soak {
namespace {

// Accepts only text that strtod reads in full, with no range error, inside [low, high], and writes
// out only on success. With range 20..10000, "1e3" gives 1000, while "5x", "" and "1e9" fail.
// Writing the test as !(v >= low && v <= high) also rejects NaN.
bool Number(const std::string& text, double low, double high, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod reports overflow only through errno, so errno must be cleared first.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !(v >= low && v <= high)) return false;
    *out = v;
    return true;
}

}  // namespace

// Options may repeat and the last one wins; --minutes and --seconds both set seconds. On failure o
// may already hold earlier values. --help only sets a flag and parsing goes on, so a bad option
// after it still fails.
bool ParseSoakOptions(int argc, const char* const* argv, SoakOptions* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            o->help = true;
            continue;
        }
        // Every option but help takes the next argument as its value. A last argument with no
        // value is reported as needing one if it starts with "--", and as unknown otherwise.
        if (i + 1 >= argc) {
            *error = name + (name.rfind("--", 0) == 0 ? " needs a value" : ": unknown argument");
            return false;
        }
        const std::string text = argv[++i];
        double v = 0;
        bool ok = true;
        // Each comma expression assigns only after Number succeeded, because && stops at false.
        // --minutes 1.5 gives 90 seconds, and a seed of 7.9 becomes 7. The ranges keep the
        // time-out within uint16_t and the retries within uint8_t, the types main casts them to.
        if (name == "--minutes")
            ok = Number(text, 0.01, 10000, &v) && ((o->seconds = v * 60), true);
        else if (name == "--seconds")
            ok = Number(text, 1, 600000, &v) && ((o->seconds = v), true);
        else if (name == "--seed")
            ok = Number(text, 0, 4294967295.0, &v) && ((o->seed = uint32_t(v)), true);
        else if (name == "--timeout")
            ok = Number(text, 20, 10000, &v) && ((o->timeoutMs = int(v)), true);
        else if (name == "--retries")
            ok = Number(text, 0, 10, &v) && ((o->retries = int(v)), true);
        else if (name == "--bad-crc-rate")
            ok = Number(text, 0, 100, &o->badCrcPercent);
        else if (name == "--stray-rate")
            ok = Number(text, 0, 100, &o->strayPercent);
        else if (name == "--cut-short-rate")
            ok = Number(text, 0, 100, &o->cutShortPercent);
        else if (name == "--exception-rate")
            ok = Number(text, 0, 100, &o->exceptionPercent);
        else if (name == "--silence-rate")
            ok = Number(text, 0, 100, &o->silencePercent);
        else if (name == "--silence-length")
            ok = Number(text, 1, 600000, &v) && ((o->silenceLengthMs = int(v)), true);
        else {
            *error = "unknown option " + name + " (see --help)";
            return false;
        }
        if (!ok) {
            *error = "bad value for " + name + ": \"" + text + "\"";
            return false;
        }
    }
    return true;
}

// std::to_string prints doubles with six decimals, so the default silence rate goes out as
// 0.050000, while the seed and the silence length go out as whole numbers.
std::vector<std::string> SimulatorArguments(const SoakOptions& o) {
    return {"--bad-crc-rate",   std::to_string(o.badCrcPercent),
            "--stray-rate",     std::to_string(o.strayPercent),
            "--cut-short-rate", std::to_string(o.cutShortPercent),
            "--exception-rate", std::to_string(o.exceptionPercent),
            "--silence-rate",   std::to_string(o.silencePercent),
            "--silence-length", std::to_string(o.silenceLengthMs),
            "--seed",           std::to_string(o.seed)};
}

// The exit rule described here is the pass test at the end of main, where 1 MB is
// kAllowedGrowthKb.
std::string SoakUsage() {
    return R"(Usage: tarvo-soak [options]

Runs the tool's logic (master, polling thread, identification, page fills,
writes, channel copy, calibration steps) against the simulated module with
faults mixed in, then prints the transactions, the failures by result code,
the longest transaction and the memory at start, after warm-up and at end.
Exit status 0 when nothing hung, no value came back wrong, every transaction
kept within its bound and memory grew less than 1 MB after warm-up.

  --minutes M | --seconds S   duration (default 60 s)
  --seed N                    seed of the simulator's faults (default 1)
  --timeout MS                master's time-out (default 500)
  --retries N                 master's retry count (default 3)
  --bad-crc-rate PCT          replies with a spoilt CRC (default 1)
  --stray-rate PCT            replies after stray bytes (default 1)
  --cut-short-rate PCT        replies cut short (default 1)
  --exception-rate PCT        exception replies (default 1)
  --silence-rate PCT          replies that start a silence (default 0.05)
  --silence-length MS         length of a silence (default 3000)
)";
}

}  // namespace tarvo::soak
