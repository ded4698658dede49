#pragma once
// Command line of tarvo-soak.

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::soak {

struct SoakOptions {
    double seconds = 60;
    uint32_t seed = 1;
    int timeoutMs = 500;
    int retries = 3;
    // Percent of replies the simulated module spoils, by kind.
    double badCrcPercent = 1;
    double strayPercent = 1;
    double cutShortPercent = 1;
    double exceptionPercent = 1;
    double silencePercent = 0.05;
    int silenceLengthMs = 3000;
    bool help = false;
};

// False with a message in `error` for an unknown option or a bad value.
bool ParseSoakOptions(int argc, const char* const* argv, SoakOptions* options, std::string* error);

std::string SoakUsage();

// The simulator's fault options for these settings.
std::vector<std::string> SimulatorArguments(const SoakOptions& options);

}  // namespace tarvo::soak
