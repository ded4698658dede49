#pragma once
// A master on a scripted port and a fake clock, with recorders for the panel
// and the log, and the module's example frames.

#include <gtest/gtest.h>

#include "FakeClock.h"
#include "HexBytes.h"
#include "Recorders.h"
#include "ScriptedPort.h"
#include "modbus/ModbusMaster.h"

namespace tarvo::test {

// Read one parameter value at register 9752 from slave 1, and the module's
// answer 8.0.
inline const std::vector<uint8_t> kReadRequest = Hex("01 67 26 18 00 02 3E 8C");
inline const std::vector<uint8_t> kReadReply = Hex("01 67 04 41 00 00 00 E6 2B");
// Write 17.0 to register 17920, and its echo.
inline const std::vector<uint8_t> kWriteRequest = Hex("01 66 46 00 00 02 04 41 88 00 00 9F EE");
inline const std::vector<uint8_t> kWriteEcho = Hex("01 66 46 00 00 02 9D 4B");

class MasterTest : public ::testing::Test {
  protected:
    void SetUp() override { master.SetRetryCount(5); }

    const float* ReadParam(ICaller* caller, int32_t* result, uint16_t reg = 9752) {
        return master.ReadParamValues(caller, 1, result, 1, reg, values);
    }
    int32_t Write(ICaller* caller, uint8_t slave = 1) {
        return master.WriteParamValue(caller, slave, 17.0f, 17920);
    }
    double ElapsedMs() const { return clock.ElapsedMs(start); }

    FakeClock clock;
    ScriptedPort port{&clock};
    PanelRecorder panel;
    LogRecorder log;
    TModbusMaster master{&port, &panel, 256, 256, 5000, &log, &clock};
    WindowCaller window;
    ThreadCaller thread;
    float values[64] = {};
    int64_t start = clock.Micros();
};

}  // namespace tarvo::test
