// A line and a module that go wrong under the real master: the converter
// pulled out in the middle of a transaction, a port that cannot be opened,
// and modules whose channel count or identity text the tool was not made for.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "SimulatorProcess.h"
#include "modbus/ModbusMaster.h"
#include "module/ChannelDecimals.h"
#include "module/Identity.h"
#include "serial/PosixSerialPort.h"

namespace tarvo {
namespace {

using test::SimulatorProcess;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class BadLineTest : public ::testing::Test {
  protected:
    void Start(const std::vector<std::string>& arguments) {
        std::string error;
        ASSERT_TRUE(sim.Start(arguments, &error)) << error;
        sim.ExportConfigHome();
        ASSERT_EQ(master.OpenPort(SimulatorProcess::kPortNumber, 19200, 0, 8, 0, 0), 1)
            << master.LastPortError();
        master.SetTimeout(1000);
        master.SetRetryCount(0);
    }

    SimulatorProcess sim;
    PosixSerialPort port;
    TModbusMaster master{&port, nullptr, 256, 256, 5000, nullptr};
    ICaller window;
};

TEST_F(BadLineTest, APortGoneMidTransactionEndsItAndAReopenWorks) {
    Start({"--delay", "2000"});
    std::thread pull([&] {
        std::this_thread::sleep_for(300ms);
        sim.Stop();  // the pty's far end closes: the converter is gone
    });
    float value = 0;
    int32_t result = -1;
    const auto t0 = Clock::now();
    const float* got = master.ReadParamValues(&window, 1, &result, 1, 16366, &value);
    const auto took = Clock::now() - t0;
    pull.join();
    EXPECT_EQ(got, nullptr);
    // A time-out while the line stays hung up; a port that reports itself
    // gone ends the wait as closed.
    EXPECT_TRUE(result == kResultTimeout || result == kResultAborted || result == kResultPortClosed)
        << result;
    EXPECT_LE(took, 1500ms) << "the transaction outlived its time-out";

    // Plugged in again: a new module process, and the port opened again.
    SimulatorProcess again;
    std::string error;
    ASSERT_TRUE(again.Start({}, &error)) << error;
    again.ExportConfigHome();
    ASSERT_EQ(master.OpenPort(SimulatorProcess::kPortNumber, 19200, 0, 8, 0, 0), 1)
        << master.LastPortError();
    ASSERT_NE(master.ReadParamValues(&window, 1, &result, 1, 16366, &value), nullptr) << result;
    EXPECT_EQ(value, 8.0f);
}

TEST_F(BadLineTest, APortThatCannotBeOpenedSaysWhyAndTransactionsEndAtOnce) {
    // The link names something that is not a serial device.
    const std::string folder = sim.ConfigHome() + "/tarvo-max/ports";
    std::system(("mkdir -p '" + folder + "'").c_str());
    const std::string notATty = sim.ConfigHome() + "/plain-file";
    std::ofstream(notATty) << "x";
    const std::string link = folder + "/com101";
    ASSERT_EQ(::symlink(notATty.c_str(), link.c_str()), 0);
    sim.ExportConfigHome();
    EXPECT_EQ(master.OpenPort(101, 19200, 0, 8, 0, 0), -2);
    EXPECT_FALSE(master.LastPortError().empty());
    EXPECT_FALSE(port.Active());
    float value = 0;
    int32_t result = -1;
    const auto t0 = Clock::now();
    EXPECT_EQ(master.ReadParamValues(&window, 1, &result, 1, 16366, &value), nullptr);
    EXPECT_EQ(result, kResultPortClosed);
    EXPECT_EQ(master.WriteParamValue(&window, 1, 1.0f, 0), -kResultPortClosed);
    EXPECT_LT(Clock::now() - t0, 100ms);
}

// What the module reports as its channel count, and what the tool makes of it.
struct ChansCase {
    const char* chans;
    int32_t countResult;
    uint8_t count;
    int32_t decimalsResult;
};

class BadChansTest : public BadLineTest, public ::testing::WithParamInterface<ChansCase> {};

TEST_P(BadChansTest, CountsTheTablesCannotHoldAreRefusedWithNothingWritten) {
    const ChansCase c = GetParam();
    Start({"--channels", c.chans});
    uint8_t count = 77;
    EXPECT_EQ(ReadChannelCount(master, &window, 1, 136, &count), c.countResult);
    EXPECT_EQ(count, c.count);
    uint8_t decimals[kChannelDecimalsSize + 1];
    std::memset(decimals, 0xEE, sizeof decimals);
    EXPECT_EQ(ReadChannelDecimals(master, &window, 1, count, decimals), c.decimalsResult);
    EXPECT_EQ(decimals[kChannelDecimalsSize], 0xEE) << "written past the table";
    if (c.decimalsResult < 0) EXPECT_EQ(decimals[0], 0xEE) << "a refused count wrote entries";
}

INSTANTIATE_TEST_SUITE_P(Chans, BadChansTest,
                         ::testing::Values(ChansCase{"0", 1, 0, 1}, ChansCase{"9", 1, 9, 1},
                                           ChansCase{"200", kChannelCountTooLarge, 200, -1}));

// Identity texts the tool was not made for: each is a mismatch (0), read no
// further than its NUL, and never read past the 64 bytes.
struct IdentityCase {
    std::string text;
    int blockReads;
};

class BadIdentityTest : public BadLineTest, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(BadIdentityTest, IsAMismatchNotAVersion) {
    const IdentityCase c = GetParam();
    Start({"--identity", c.text});
    uint8_t identity[kIdentitySize];
    EXPECT_EQ(IdentifyModule(master, &window, 1, "KVT742", identity), 0) << c.text;
    int reads = 0;
    for (const auto& r : sim.ReadRecord()) reads += r.fn == 103 && r.start >= 24320;
    EXPECT_EQ(reads, c.blockReads);
}

INSTANTIATE_TEST_SUITE_P(
    Identity, BadIdentityTest,
    ::testing::Values(IdentityCase{"KVT742 without a hyphen", 2}, IdentityCase{"KVT742-", 1},
                      IdentityCase{"KVT742-v", 1}, IdentityCase{"KVT-742-0", 1},
                      IdentityCase{std::string("KVT742-") + std::string(57, 'x'), 4}));

}  // namespace
}  // namespace tarvo
