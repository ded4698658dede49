#pragma once
// A line of simulated modules for the benchmarks: the simulator pacing each
// reply byte to the rate (8E1), and the tool's master open on it.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SimulatorProcess.h"
#include "modbus/ModbusMaster.h"
#include "module/LineMaster.h"
#include "serial/PosixSerialPort.h"

namespace tarvo::bench {

struct PacedLine {
    struct Caller : ICaller {};

    test::SimulatorProcess sim;
    PosixSerialPort port;
    std::unique_ptr<TModbusMaster> master = MakeModuleMaster(&port, nullptr, nullptr);
    BusLine line;
    Caller caller;

    // `modules`: one --module description each ("3", "4,silent").
    bool Start(uint32_t rate, const std::vector<std::string>& modules) {
        std::vector<std::string> arguments{"--pace", "--line", std::to_string(rate) + ",8E1"};
        for (const std::string& m : modules) arguments.insert(arguments.end(), {"--module", m});
        std::string error;
        if (!sim.Start(arguments, &error)) {
            std::fprintf(stderr, "simulator: %s\n", error.c_str());
            return false;
        }
        line.port = sim.DevicePath();
        line.format.baudRate = rate;
        return OpenBusLine(*master, line) == 1;
    }
};

}  // namespace tarvo::bench
