#pragma once
// The serial line as the simulated module sees it. On a pseudo-terminal no
// byte is ever garbled and no byte takes time, so the module asks the pty
// what the tool set its port to: it hears requests only when that matches
// its own line settings, and it can send its replies at the pace of the rate.

#include <cstdint>
#include <optional>
#include <string>

#include "serial/SerialPort.h"

namespace tarvo::sim {

struct LineOptions {
    // The module's own rate, parity and stop bits; none: it hears the tool at
    // any settings, as before.
    std::optional<SerialSettings> settings;
    // Each reply byte leaves only after its wire time at the tool's rate.
    bool pace = false;
};

// "38400,8E1": rate, then data bits (8), parity (N, E or O) and stop bits
// (1 or 2). False for anything else.
bool ParseLineSpec(const std::string& text, SerialSettings* settings);
// The same text for `settings`, "38400,8E1".
std::string LineSpecText(const SerialSettings& settings);

// The settings a module leaves the factory with: 19200 bit/s, 8E1.
SerialSettings FactoryLine();

// True when a request sent at `sent` reaches a module set to `own` intact:
// rate, parity and stop bits all match.
bool SameLineFormat(const SerialSettings& own, const SerialSettings& sent);

class SimulatedLine {
  public:
    // `fd`: the module's end of the pty, not owned.
    SimulatedLine(int fd, const LineOptions& options) : fd_(fd), options_(options) {}

    // What the tool's port is set to now; the pty's initial raw settings when
    // nothing can be read.
    SerialSettings ToolSettings() const;
    // True when a request sent at `tool` reaches the module intact. Rate,
    // stop bits and parity must match. A pty keeps no PARENB, so parity is
    // told by the input check the tool's port sets with it (none versus even
    // or odd) and by PARODD (even versus odd).
    bool Hears(const SerialSettings& tool) const;
    // Microseconds one byte takes at `tool`'s settings; 0 when not pacing.
    double ByteMicros(const SerialSettings& tool) const;

  private:
    int fd_;
    LineOptions options_;
};

}  // namespace tarvo::sim
