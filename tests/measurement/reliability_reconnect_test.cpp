// Reconnecting while polling runs, as "打开串口" does: polling is paused and
// the cycle under way waited for, the port is closed and opened again on the
// simulated module's pty and configured, and only then does the polling
// thread get it back. Built with ThreadSanitizer, any race on the port (its
// descriptor, its buffers) or the master fails the run; in every build,
// polling must read valid values again after each reconnection.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "measurement/ReadMeasurementThread.h"
#include "modbus/ModbusMaster.h"
#include "serial/PosixSerialPort.h"
#include "support/SimulatorProcess.h"

namespace tarvo {
namespace {

using namespace std::chrono_literals;

class CountingSink : public IMeasurementSink {
  public:
    void PostMeasurement(MeasurementMessage&& message) override {
        (message.valid ? valid : invalid)++;
    }
    std::atomic<int> valid{0};
    std::atomic<int> invalid{0};
};

TEST(ReconnectWhilePolling, ThePortChangesHandsOnlyBetweenCycles) {
    test::SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({}, &error)) << error;
    sim.ExportConfigHome();

    PosixSerialPort port;
    TModbusMaster master(&port, nullptr, 256, 256, 5000, nullptr);
    constexpr uint8_t kPort = test::SimulatorProcess::kPortNumber;
    ASSERT_EQ(master.OpenPort(kPort, 19200, 0, 8, 0, 2), 1);
    master.SetTimeout(1000);

    PollIdleEvent idle;
    CountingSink sink;
    TReadMeasurementThread thread(&idle, &sink);
    thread.ConfigurePolling({&master, 10, {{1, 10}}});
    thread.Start();

    for (int round = 0; round < 25; ++round) {
        ASSERT_TRUE(thread.PausePolling(5000)) << round;
        // Now the line is ours: close, reopen, configure.
        ASSERT_EQ(master.OpenPort(kPort, 19200, 0, 8, 0, 2), 1) << round;
        master.SetTimeout(1000);
        master.SetRetryCount(1);
        thread.ConfigurePolling({&master, 10, {{1, 10}}});
        const int before = sink.valid;
        thread.SetPollingEnabled(true);
        // Polling reads real values through the new descriptor.
        for (int i = 0; i < 400 && sink.valid <= before; ++i) std::this_thread::sleep_for(5ms);
        EXPECT_GT(sink.valid, before) << round;
    }
    thread.Terminate();
    EXPECT_EQ(sink.invalid, 0);
}

}  // namespace
}  // namespace tarvo
