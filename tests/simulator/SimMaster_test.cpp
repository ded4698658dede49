// Our master and module operations against the simulated module, through the
// real termios port on the simulator's pty, reached by its port number.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "modbus/ModbusMaster.h"
#include "module/Identity.h"
#include "module/ParamStatus.h"
#include "paramdb/ParamDb.h"
#include "serial/PosixSerialPort.h"
#include "support/SimulatorProcess.h"

namespace tarvo::test {
namespace {

// Address 1, which the simulator answers at unless given "--address"; the OtherSlaveAddress case
// shows a different one going unanswered.
constexpr uint8_t kSlave = 1;

// An empty caller; the master calls take one but these tests need nothing from it.
class Window : public ICaller {};

class SimMasterTest : public ::testing::Test {
  protected:
    // Starts a simulator with `arguments` and opens it as the tool would.
    void Connect(const std::vector<std::string>& arguments, uint16_t timeoutMs = 300,
                 uint8_t retries = 0) {
        std::string error;
        ASSERT_TRUE(sim.Start(arguments, &error)) << error;
        sim.ExportConfigHome();
        // Opened by port number, not device path, so the tool's own way of naming a port is tested
        // too.
        ASSERT_EQ(master.OpenPort(SimulatorProcess::kPortNumber, 19200, 0, 8, 0, 0), 1)
            << master.LastPortError();
        master.SetTimeout(timeoutMs);
        // Each test picks its own time-out and retry count; a fault case relies on these to decide
        // which result code it expects.
        master.SetRetryCount(retries);
    }

    // One value of function 103; NaN when the read failed, result in `result`.
    float ReadParam(uint16_t reg, int32_t* result = nullptr) {
        float value = NAN;
        // `result` is only written when the caller passes a pointer; the return value is NaN on
        // failure.
        return master.ReadParamValues(&window, kSlave, result, 1, reg, &value) ? value : NAN;
    }
    float ReadInput(uint16_t reg) {
        float value = NAN;
        return master.ReadInputValues(&window, kSlave, nullptr, 1, reg, &value) ? value : NAN;
    }
    int32_t Write(uint16_t reg, float value) {
        return master.WriteParamValue(&window, kSlave, value, reg);
    }
    // Level n is reached with AccessCode(0, n - 1), so level 1 uses AccessCode(0, 0).
    int32_t Unlock(int level) { return Write(0, static_cast<float>(AccessCode(0, level - 1))); }

    SimulatorProcess sim;
    PosixSerialPort port;
    // `port` is declared above, so it exists when the master is built with its address.
    TModbusMaster master{&port, nullptr, 256, 256, 5000, nullptr};
    Window window;
};

TEST_F(SimMasterTest, IdentifiesTheModuleAndReadsItsChannelCountWhereTheVersionSaysFor134) {
    Connect({"--firmware", "134", "--channels", "6"});
    EXPECT_EQ(IdentifyModule(master, &window, kSlave, "KVT742", nullptr), 134);
    uint8_t count = 0;
    EXPECT_EQ(ReadChannelCount(master, &window, kSlave, 134, &count), 1);
    EXPECT_EQ(count, 6);
    const auto record = sim.ReadRecord();
    ASSERT_EQ(record.size(), 2u);  // the first block already holds the NUL
    // The identity block is read with function 103 at 24320 (0x5F00), 8 registers; for firmware
    // 134 the channel count sits at 9752.
    EXPECT_EQ(record[0].fn, 103);
    EXPECT_EQ(record[0].start, 24320);
    EXPECT_EQ(record[0].count, 8);
    EXPECT_EQ(record[1].start, 9752);
    EXPECT_EQ(record[1].count, 2);
}

TEST_F(SimMasterTest, ReadsALongIdentityBlockByBlockAndTheNewerChannelCount) {
    Connect({"--identity", "TARVO 8AI module KVT742 rev A-135"});
    EXPECT_EQ(IdentifyModule(master, &window, kSlave, "KVT742", nullptr), 135);
    uint8_t count = 0;
    EXPECT_EQ(ReadChannelCount(master, &window, kSlave, 135, &count), 1);
    EXPECT_EQ(count, 8);
    const auto record = sim.ReadRecord();
    // The text has 33 characters plus a NUL, so three 16-byte blocks at 24320, 24328 and 24336 are
    // read.
    ASSERT_EQ(record.size(), 4u);  // 33 bytes: three blocks, then CHANS
    EXPECT_EQ(record[2].start, 24336);
    // Firmware 135 reads its channel count at 16366, not at 9752.
    EXPECT_EQ(record[3].start, 16366);
}

TEST_F(SimMasterTest, ReportsAForeignModuleAndAChannelCountTheTablesCannotHold) {
    Connect({"--identity", "KVT999-136", "--channels", "12"});
    // An identity without the expected model gives 0, not a firmware number.
    EXPECT_EQ(IdentifyModule(master, &window, kSlave, "KVT742", nullptr), 0);
    uint8_t count = 0;
    EXPECT_EQ(ReadChannelCount(master, &window, kSlave, 136, &count), kChannelCountTooLarge);
    // The count is still reported when it is too large, so a caller can show it.
    EXPECT_EQ(count, 12);
}

TEST_F(SimMasterTest, GetsStatusWordsOnlyAfterTheStatusQueryKey) {
    Connect({});
    EXPECT_EQ(ReadParam(2 * 517), 1.0f);
    int32_t status = 0;
    // The status word is reached only after the key is written with function 102 to register 0, as
    // the record shows.
    ASSERT_EQ(QueryParamStatus(master, &window, kSlave, 517, &status), 1);
    EXPECT_EQ(status, (3 << 20) | (3 << 12));
    // After the query, the same register reads its value again, not its status.
    EXPECT_EQ(ReadParam(2 * 517), 1.0f);
    const auto record = sim.ReadRecord();
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(record[1].fn, 102);
    EXPECT_EQ(record[1].start, 0);
    EXPECT_EQ(record[1].value, StatusQueryKey());
}

TEST_F(SimMasterTest, WritesAreRefusedBelowTheRowsLevelAndStoredAtIt) {
    Connect({});
    int32_t result = -1;
    ASSERT_EQ(Unlock(1), 1);
    EXPECT_EQ(Write(2 * 516, 2.5f), 1);
    EXPECT_EQ(ReadParam(2 * 516), 2.5f);
    EXPECT_EQ(Write(2 * 4096, 140.0f), -4);  // calibration point: level 4
    ASSERT_EQ(Unlock(4), 1);
    EXPECT_EQ(Write(2 * 4096, 140.0f), 1);
    EXPECT_EQ(ReadParam(2 * 4096, &result), 140.0f);
    // A read that succeeds leaves result 0.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Write(2 * 20, 1.0f), -2);  // no parameter there
}

TEST_F(SimMasterTest, EntersAndLeavesCalibrationAndReadsTheAdValue) {
    Connect({});
    ASSERT_EQ(Unlock(4), 1);
    // Level 4 must be unlocked before this register takes 3 and the module gives its AD value.
    EXPECT_EQ(Write(17920, 3.0f), 1);
    EXPECT_EQ(ReadParam(17920), 3.0f);
    EXPECT_NEAR(ReadInput(2 * (4096 + 2)), 12000.0f, 1500.0f);
    EXPECT_EQ(Write(17920, 0.0f), 1);
    EXPECT_EQ(ReadParam(17920), 0.0f);
}

TEST_F(SimMasterTest, ReadsLiveValuesWithTheMarkers) {
    // Channel 2 is switched off and channel 6 under range, out of six channels.
    Connect({"--channels", "6", "--off", "2", "--under", "6"});
    float values[8] = {};
    int32_t result = -1;
    ASSERT_NE(master.ReadInputValues(&window, kSlave, &result, 8, 0, values), nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_GT(values[0], 0.0f);
    EXPECT_EQ(values[1], -88888.0f);
    EXPECT_EQ(values[5], -99999.0f);
    // Indexes 6 and 7 follow the six channels and hold the two cold junctions.
    EXPECT_NEAR(values[6], 24.0f, 1.5f);
    EXPECT_NEAR(values[7], 24.0f, 1.5f);
    // One value more than the module has.
    EXPECT_EQ(master.ReadInputValues(&window, kSlave, &result, 9, 0, values), nullptr);
    // Eight values exist (six channels plus two cold junctions); asking for nine fails with result
    // 2.
    EXPECT_EQ(result, 2);
}

// The results of two reads in a row of register 16366, since some faults only hit every other
// request or start after the first.
struct FaultCase {
    const char* name;
    std::vector<std::string> arguments;
    uint8_t retries;
    int32_t firstResult;
    int32_t secondResult;
};

// Makes gtest print a failing case by its name, not as bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class SimFaultTest : public SimMasterTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SimFaultTest, GivesTheResultCodeOfTheFault) {
    const FaultCase& c = GetParam();
    Connect(c.arguments, 300, c.retries);
    int32_t result = -1;
    ReadParam(16366, &result);
    EXPECT_EQ(result, c.firstResult);
    ReadParam(16366, &result);
    EXPECT_EQ(result, c.secondResult);
}

// 16 comes when no good answer arrives in time, including a stray byte on a retry; a bad CRC on
// every second reply fails only the second read, with 15.
INSTANTIATE_TEST_SUITE_P(
    Faults, SimFaultTest,
    ::testing::Values(FaultCase{"NoAnswerWithRetry", {"--no-answer"}, 1, 16, 16},
                      FaultCase{"DelayBeyondTimeout", {"--delay", "1000"}, 0, 16, 16},
                      FaultCase{"DelayWithinTimeout", {"--delay", "50"}, 0, 0, 0},
                      FaultCase{"BadCrcEverySecond", {"--bad-crc-every", "2"}, 0, 0, 15},
                      FaultCase{"StrayByte", {"--stray-byte"}, 0, 12, 12},
                      FaultCase{"StrayByteWithRetry", {"--stray-byte"}, 1, 16, 16},
                      FaultCase{"ExceptionCode", {"--exception", "16367:6"}, 0, 6, 6},
                      FaultCase{"SilentAfterOne", {"--silent-after", "1"}, 0, 0, 16},
                      FaultCase{"OtherSlaveAddress", {"--address", "2"}, 0, 16, 16}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Every reply later than the time-out, two blocks read in turn: a late reply
// arrives while the next request waits, and must never be taken for its
// answer. With retries, a late reply to an earlier attempt of the same
// request is its right answer, and the master keeps going.
TEST_F(SimMasterTest, LateRepliesAreNeverTakenForTheNextRequestsAnswer) {
    for (uint8_t retries : {0, 5}) {
        SCOPED_TRACE(int(retries));
        // Stops any simulator still running, so each retry count starts on a fresh one.
        sim.Stop();
        // Replies take 300 ms against a 200 ms time-out. Rows 8183 and 8184 are registers 16366
        // and 16368, set to 11 and 22 so that a reply taken for the wrong request shows as the
        // wrong value.
        Connect({"--delay", "300", "--set", "8183=11", "--set", "8184=22"}, 200, retries);
        int answered = 0;
        for (int round = 0; round < 3; ++round) {
            for (const auto& [reg, expected] : {std::pair{16366, 11.0f}, std::pair{16368, 22.0f}}) {
                int32_t result = -1;
                const float value = ReadParam(uint16_t(reg), &result);
                if (result == 0) {
                    ++answered;
                    EXPECT_EQ(value, expected) << "round " << round << " register " << reg;
                } else {
                    EXPECT_EQ(result, 16);
                }
            }
        }
        // With retries, a late reply to an earlier attempt must let some reads succeed.
        if (retries > 0) EXPECT_GT(answered, 0);
    }
}

}  // namespace
}  // namespace tarvo::test
