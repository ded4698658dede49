#pragma once
// A simulated module reached through the real master on its pty, connected
// and unlocked at level 4 as the window would be, for the configuration
// operations' end-to-end tests. Its request record is the oracle.

#include <string>
#include <vector>

#include "modbus/ModbusMaster.h"
#include "module/ConfigTypes.h"
#include "module/ModuleConnection.h"
#include "serial/PosixSerialPort.h"
#include "support/SimulatorProcess.h"

namespace tarvo::test {

class ModuleSession {
  public:
    // Starts tarvo-sim with `arguments`, connects and sets the level-4 code.
    // False with the reason in `error`.
    bool Start(const std::vector<std::string>& arguments, std::string* error);

    ModuleLink Link() { return ModuleLink{master, &window, 1, accessCode}; }
    BusLine Line() const { return BusLine{"COM100", {19200, Parity::Even, 1, 8}}; }
    // Requests recorded since the last Mark().
    std::vector<RecordedRequest> Since() const;
    void Mark() { mark_ = sim.ReadRecord().size(); }

    SimulatorProcess sim;
    PosixSerialPort port;
    TModbusMaster master{&port, nullptr, 256, 256, 5000, nullptr};
    ICaller window;
    ModuleInfo info;
    int32_t accessCode = 0;

  private:
    size_t mark_ = 0;
};

// Writes of parameters (function 102 anywhere but the key register), as
// parameter addresses, in the order sent.
std::vector<int> WrittenAddresses(const std::vector<RecordedRequest>& record);

}  // namespace tarvo::test
