#pragma once
// Command line of tarvo-sim.

#include <string>
#include <vector>

#include "FaultInjector.h"
#include "LineModule.h"
#include "SimulatedLine.h"
#include "SimulatedModule.h"

namespace tarvo::sim {

// Port numbers 1 to 96 belong to real serial devices (ttyS, ttyUSB, ttyACM);
// the simulated module takes one above them by default.
constexpr int kDefaultPortNumber = 100;

struct SimOptions {
    ModuleConfig module;
    FaultOptions faults;
    LineOptions line;
    int portNumber = kDefaultPortNumber;
    std::string linkFolder;  // empty: the tool's port folder
    bool link = true;
    // End when the process that started it ends (test harnesses), so an
    // orphan never holds the link or its parent's output pipes.
    bool exitWithParent = false;
    std::string recordPath;  // empty: no request record
    int silenceMs = 10;
    // Served over TCP on this port instead of a pty (0: one the system
    // picks); -1: on a pty.
    int tcpPort = -1;
    bool modbusTcp = false;  // Modbus TCP frames instead of RTU ones
    std::string bindAddress = "127.0.0.1";
    bool help = false;

    // A line of several modules (--module, repeatable), in their order; the
    // one module above is served only when there are none and noModules is
    // not set. The fault options apply to every module of a line.
    std::vector<std::string> moduleTexts;     // as given
    std::vector<LineModuleSpec> lineModules;  // parsed
    bool noModules = false;                   // a line with no module at all
    int foreignMasterMs = 0;                  // another master's period; 0: none
    std::string controlPath;                  // commands: "-" stdin, or a named pipe

    bool LineMode() const { return !lineModules.empty() || noModules; }
    // A line's own settings (--line, else the factory 19200 8E1): those its
    // modules start with, the gateway's serial side, the other master's.
    SerialSettings LineSettings() const;
};

// Parses argv. False with a message in `error` for an unknown option or a
// value out of range.
bool ParseOptions(int argc, const char* const* argv, SimOptions* options, std::string* error);

// The text of --help.
std::string UsageText();

}  // namespace tarvo::sim
