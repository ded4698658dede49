// Prints how long the module scan takes against the simulated module, paced
// to the line rate and answering only at its own line settings:
//   1. a module at address 1 on the last line of the search order (goal 3 s);
//   2. a sweep of every address of one line, 19200 bit/s 8E1, with the
//      module at the last address (goal 15 s).
// Run: scan_bench [rounds]   (default 3; each figure is printed per round)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SimulatorProcess.h"
#include "modbus/ModbusMaster.h"
#include "module/LineMaster.h"
#include "module/ModuleScan.h"
#include "serial/PosixSerialPort.h"
#include "texts/LineTexts.h"

namespace {

using Clock = std::chrono::steady_clock;

// The simulator's --line: "19200,8E1".
std::string LineSpec(const tarvo::LineFormat& line) {
    return std::to_string(line.baudRate) + ",8" + tarvo::ParityLetter(line.parity) + "1";
}

// Stops the scan once the module is found.
class BenchContext : public tarvo::IOperationContext {
  public:
    void Report(const tarvo::OperationProgress&) override {}
    void Report(const std::string&, int, int) override {}
    bool Cancelled() const override { return stop; }
    bool stop = false;
};

struct Timed {
    double seconds = -1;  // to the find; -1 when not found
    int probes = 0;
};

Timed TimeScan(tarvo::TModbusMaster& master, tarvo::ScanOptions options,
               const tarvo::LineFormat& line, uint8_t address) {
    BenchContext context;
    Timed timed;
    const auto start = Clock::now();
    const auto summary =
        tarvo::ScanForModules(master, options, context, [&](const tarvo::ScanFind& f) {
            if (f.module && f.address == address && f.line == line) {
                timed.seconds = std::chrono::duration<double>(Clock::now() - start).count();
                context.stop = true;
            }
        });
    timed.probes = summary.probes;
    return timed;
}

bool StartModule(tarvo::test::SimulatorProcess& sim, const tarvo::LineFormat& line, int address) {
    std::string error;
    if (!sim.Start({"--pace", "--line", LineSpec(line), "--address", std::to_string(address)},
                   &error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return false;
    }
    sim.ExportConfigHome();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    tarvo::PosixSerialPort port;
    const auto master = tarvo::MakeModuleMaster(&port, nullptr, nullptr);
    tarvo::ScanOptions options;
    options.port = tarvo::ComPortName(tarvo::test::SimulatorProcess::kPortNumber);
    std::printf("probe margin %d ms\n", options.marginMs);

    const tarvo::LineFormat last = tarvo::ScanOrder().back();
    {
        tarvo::test::SimulatorProcess sim;
        if (!StartModule(sim, last, 1)) return 1;
        for (int r = 0; r < rounds; ++r) {
            const Timed t = TimeScan(*master, options, last, 1);
            std::printf("last line (%s), address 1: found after %.3f s, %d probes (goal 3 s)\n",
                        tarvo::LineFormatSentence(last).c_str(), t.seconds, t.probes);
        }
    }

    // Every address of one line: the module answers at the last one.
    const tarvo::LineFormat line{19200, tarvo::Parity::Even, 1};
    tarvo::test::SimulatorProcess sim;
    if (!StartModule(sim, line, tarvo::kLastSlaveAddress)) return 1;
    options.lines = {line};
    options.allAddresses = true;
    for (int r = 0; r < rounds; ++r) {
        const Timed t = TimeScan(*master, options, line, tarvo::kLastSlaveAddress);
        std::printf(
            "sweep of %s, addresses 1-247: found at 247 after %.3f s, %d probes "
            "(goal 15 s)\n",
            tarvo::LineFormatSentence(line).c_str(), t.seconds, t.probes);
    }
    return 0;
}
