#pragma once
// A master on the simulated line of modules, its port open at the factory
// settings with a short time-out, for the tests of the operations that move
// a module (its address, its rate or parity).

#include <gtest/gtest.h>

#include <memory>

#include "modbus/ModbusMaster.h"
#include "module/LineMaster.h"
#include "serial/PosixSerialPort.h"
#include "support/SimulatorProcess.h"

namespace tarvo::test {

class SimLineMaster : public ::testing::Test {
  protected:
    struct Caller : ICaller {};
    static constexpr int32_t kCode = 4004;

    void Start(const std::vector<std::string>& arguments) {
        std::string error;
        ASSERT_TRUE(sim.Start(arguments, &error)) << error;
        line_.port = sim.DevicePath();
        line_.timeoutMs = 200;
        line_.retries = 1;
        ASSERT_EQ(OpenBusLine(*master, line_), 1) << master->LastPortError();
    }

    SimulatorProcess sim;
    std::unique_ptr<ISerialPort> port = std::make_unique<PosixSerialPort>();
    std::unique_ptr<TModbusMaster> master = MakeModuleMaster(port.get(), nullptr, nullptr);
    Caller caller;
    BusLine line_;
};

}  // namespace tarvo::test
