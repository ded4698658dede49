// Moving a module to another rate or parity on the simulated line, which
// acts it out as a module does (the reply at the old settings, then only the
// new): the module followed and proven there, the other modules that stay
// at the old settings named, and a module lost after the write reported as
// written, not confirmed.

#include <gtest/gtest.h>

#include <algorithm>

#include "modbus/ModbusMaster.h"
#include "module/LineChange.h"
#include "module/LineMaster.h"
#include "module/LineRows.h"
#include "serial/PosixSerialPort.h"
#include "support/SimulatorProcess.h"

namespace tarvo::test {
namespace {

struct Caller : ICaller {};
constexpr int32_t kCode = 4004;

class SimLineChange : public ::testing::Test {
  protected:
    void Start(const std::vector<std::string>& arguments) {
        std::string error;
        ASSERT_TRUE(sim.Start(arguments, &error)) << error;
        line_.port = sim.DevicePath();
        line_.timeoutMs = 200;
        line_.retries = 1;
        ASSERT_EQ(OpenBusLine(*master, line_), 1) << master->LastPortError();
    }
    LineChangeOutcome Move(uint8_t address, uint32_t rate, std::optional<Parity> parity,
                           std::vector<uint8_t> others = {}) {
        NullOperationContext context;
        return FollowToNewLine(*master, &caller, line_,
                               LineChangeRequest{address, rate, parity, std::move(others), kCode},
                               context);
    }
    // The writes of the communication rows the simulator took, as
    // "row=option@settings sent at".
    std::vector<std::string> LineRowWrites() const {
        std::vector<std::string> writes;
        for (const RecordedRequest& r : sim.ReadRecord())
            if (r.fn == 102 && (r.start == 2 * kBaudRateRow || r.start == 2 * kParityRow))
                writes.push_back(std::to_string(r.start / 2) + '=' + std::to_string(int(r.value)) +
                                 '@' + r.line);
        return writes;
    }
    // Whether the module at `address` answered a request sent at `settings`.
    bool HeardAt(int address, const std::string& settings) const {
        const auto record = sim.ReadRecord();
        return std::any_of(record.begin(), record.end(), [&](const RecordedRequest& r) {
            return r.addr == address && r.line == settings && !r.modules.empty();
        });
    }

    SimulatorProcess sim;
    std::unique_ptr<ISerialPort> port = std::make_unique<PosixSerialPort>();
    std::unique_ptr<TModbusMaster> master = MakeModuleMaster(port.get(), nullptr, nullptr);
    Caller caller;
    BusLine line_;
};

TEST_F(SimLineChange, FollowedToTheNewSettingsWhileTheOthersStay) {
    const struct {
        const char* what;
        uint32_t rate;
        std::optional<Parity> parity;
        std::vector<std::string> writes;
        const char* newSettings;
    } cases[] = {
        {"rate", 115200, std::nullopt, {"17=6@19200,8E1"}, "115200,8E1"},
        // The parity first, then the rate sent with the new parity.
        {"rate and parity", 38400, Parity::None, {"18=0@19200,8E1", "17=4@19200,8N1"}, "38400,8N1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.Stop();
        Start({"--module", "2", "--module", "3", "--module", "4"});
        // 6 is in the table but gone from the line: not said to stay.
        const LineChangeOutcome out = Move(3, c.rate, c.parity, {2, 4, 6});
        EXPECT_EQ(out.result, kLineChangeOk);
        EXPECT_EQ(out.written, int(c.writes.size()));
        EXPECT_EQ(out.lineNow.format, out.newLine.format);
        EXPECT_EQ(out.othersAtOld, (std::vector<uint8_t>{2, 4}));
        EXPECT_EQ(LineRowWrites(), c.writes);
        EXPECT_TRUE(HeardAt(3, c.newSettings));
        EXPECT_EQ(out.after.identity, out.before.identity);
    }
}

TEST_F(SimLineChange, ALostModuleIsReportedWrittenNotConfirmed) {
    // Answers the identity, the channel count, the key and the rate write,
    // then never again.
    Start({"--module", "3,silent-after=5"});
    const LineChangeOutcome out = Move(3, 115200, std::nullopt);
    EXPECT_EQ(out.result, kLineChangeSilentAtNew);
    EXPECT_EQ(out.written, 1);
    EXPECT_EQ(LineRowWrites(), (std::vector<std::string>{"17=6@19200,8E1"}));
}

TEST_F(SimLineChange, RefusedBeforeAnyWrite) {
    Start({"--module", "3", "--module", "5", "--module", "5"});
    const struct {
        const char* what;
        uint8_t address;
        uint32_t rate;
        int32_t result;
    } cases[] = {
        {"no module", 9, 115200, kLineChangeNoModule},
        {"two modules at one address", 5, 115200, kLineChangeCollision},
        {"a rate the module lacks", 3, 14400, kLineChangeNoSuchRate},
        {"the settings it has", 3, 19200, kLineChangeUnchanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LineChangeOutcome out = Move(c.address, c.rate, std::nullopt);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.written, 0);
    }
    EXPECT_TRUE(LineRowWrites().empty());
}

}  // namespace
}  // namespace tarvo::test
