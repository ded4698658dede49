// Polling the modules of a line in turn through the plan that keeps a
// silent, replaced or doubled module from hurting the others, against the
// simulator serving the line (its request record is the oracle). Each
// module's values tell its address (A x 100 + channel), so a value credited
// to the wrong module shows.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include "modbus/ModbusMaster.h"
#include "module/BusPollPlan.h"
#include "module/LineMaster.h"
#include "paramdb/ParamIndex.h"
#include "serial/PosixSerialPort.h"
#include "support/SimulatorProcess.h"

namespace tarvo::test {
namespace {

struct Caller : ICaller {};

// A probe period short enough for a test to see several.
constexpr int64_t kTestProbeMs = 1000;

class Collected final : public IMeasurementSink {
  public:
    void PostMeasurement(MeasurementMessage&& message) override {
        std::lock_guard lock(mutex);
        messages.push_back(std::move(message));
    }
    std::vector<MeasurementMessage> Of(uint8_t slave, uint64_t afterRound = 0) {
        std::lock_guard lock(mutex);
        std::vector<MeasurementMessage> of;
        for (const MeasurementMessage& m : messages)
            if (m.slave == slave && m.round > afterRound) of.push_back(m);
        return of;
    }
    uint64_t LastRound() {
        std::lock_guard lock(mutex);
        return messages.empty() ? 0 : messages.back().round;
    }
    std::mutex mutex;
    std::vector<MeasurementMessage> messages;
};

class SimBusPoll : public ::testing::Test {
  protected:
    void Start(const std::vector<std::string>& arguments, const std::vector<uint8_t>& addresses) {
        std::string error;
        ASSERT_TRUE(sim.Start(arguments, &error)) << error;
        line.port = sim.DevicePath();
        line.timeoutMs = 300;
        ASSERT_EQ(OpenBusLine(*master, line), 1) << master->LastPortError();
        std::vector<BusPollEntry> entries;
        for (const uint8_t address : addresses) {
            BusPollEntry entry;
            NullOperationContext context;
            ParamIndex catalogue;
            ParamIndexScope scope(catalogue);
            ASSERT_EQ(ConnectModule(*master, &caller, address, context, &entry.module), kConnectOk)
                << int(address);
            entries.push_back(entry);
        }
        plan = std::make_unique<BusPollPlan>(line, entries, kTestProbeMs);
        PollSettings settings;
        settings.Master = master.get();
        settings.Targets = plan->Targets();
        settings.Plan = plan.get();
        poller.ConfigurePolling(settings);
        poller.Start();
    }
    void TearDown() override { poller.Terminate(); }

    BusPollEntry EntryOf(uint8_t slave) const {
        for (const BusPollEntry& e : plan->Entries())
            if (e.module.slave == slave) return e;
        return {};
    }
    // Waits (at most 10 s) until the module at `slave` is in `state`.
    bool WaitFor(uint8_t slave, BusModuleState state) const {
        for (int i = 0; i < 200; ++i) {
            if (EntryOf(slave).state == state) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Every value credited to a module came from that module: its channels
    // read its own address x 100 + c.
    void ExpectValuesTellTheirAddress() {
        std::lock_guard lock(sink.mutex);
        for (const MeasurementMessage& m : sink.messages) {
            if (m.valid == 0) continue;
            for (size_t c = 0; c + 2 < m.values.size(); ++c)
                ASSERT_EQ(std::lround(m.values[c] / 100.0 - 0.4), m.slave)
                    << "slave " << int(m.slave) << " channel " << c + 1 << ": " << m.values[c];
        }
    }
    std::vector<double> RequestTimes(int address, double after) const {
        std::vector<double> times;
        for (const RecordedRequest& r : sim.ReadRecord())
            if (r.addr == address && r.t > after) times.push_back(r.t);
        return times;
    }
    double SimNow() const {
        const std::vector<RecordedRequest> record = sim.ReadRecord();
        return record.empty() ? 0 : record.back().t;
    }

    SimulatorProcess sim;
    std::unique_ptr<ISerialPort> port = std::make_unique<PosixSerialPort>();
    std::unique_ptr<TModbusMaster> master = MakeModuleMaster(port.get(), nullptr, nullptr);
    Caller caller;
    BusLine line;
    std::unique_ptr<BusPollPlan> plan;
    Collected sink;
    PollIdleEvent idle;
    TReadMeasurementThread poller{&idle, &sink};
};

TEST_F(SimBusPoll, ASilentModuleIsTriedOnceThenOnlyProbedAndRejoinsAfterItsIdentity) {
    Start({"--module", "1", "--module", "2", "--module", "3", "--module", "4"}, {1, 2, 3, 4});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(sim.Command("silent 3"));
    const double silencedAt = SimNow();
    ASSERT_TRUE(WaitFor(3, BusModuleState::Silent));
    EXPECT_GT(EntryOf(3).sinceWallMs, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(3300));
    const std::vector<double> silentAsks = RequestTimes(3, silencedAt);
    const uint64_t roundsBefore = sink.LastRound();
    ASSERT_TRUE(sim.Command("back 3"));
    ASSERT_TRUE(WaitFor(3, BusModuleState::Online));
    // Its values count again within a probe period and a round.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    poller.Terminate();

    // The read that met the silence went once, then one request per probe,
    // each alone and a probe period apart: no re-sends, nothing queued.
    ASSERT_GE(silentAsks.size(), 3u);
    for (size_t i = 1; i < silentAsks.size(); ++i)
        EXPECT_GE(silentAsks[i] - silentAsks[i - 1], kTestProbeMs / 1000.0 * 0.95) << i;
    // Meanwhile the others went on round after round.
    for (const uint8_t other : {1, 2, 4}) {
        int valid = 0;
        for (const MeasurementMessage& m : sink.Of(other)) valid += m.valid != 0;
        EXPECT_GE(valid, 20) << int(other);
    }
    // Back: the identity was read before any values (function 0x67 first).
    bool sawIdentity = false, valuesAfter = false;
    for (const RecordedRequest& r : sim.ReadRecord()) {
        if (r.addr != 3 || r.t <= silentAsks.back()) continue;
        if (r.fn == 0x67 && !valuesAfter) sawIdentity = true;
        if (r.fn == 0x04) valuesAfter = true;
    }
    EXPECT_TRUE(sawIdentity);
    EXPECT_TRUE(valuesAfter);
    int validAfter = 0;
    for (const MeasurementMessage& m : sink.Of(3, roundsBefore)) validAfter += m.valid != 0;
    EXPECT_GT(validAfter, 0);
    ExpectValuesTellTheirAddress();
}

TEST_F(SimBusPoll, AnotherModuleAtASilentAddressIsAReplacementWhoseValuesAreNotTheOldOnes) {
    Start({"--module", "1", "--module", "2,firmware=134,channels=6"}, {1, 2});
    ASSERT_TRUE(sim.Command("silent 2"));
    ASSERT_TRUE(WaitFor(2, BusModuleState::Silent));
    const uint64_t silentRound = sink.LastRound();
    const double silentAt = SimNow();
    ASSERT_TRUE(sim.Command("replace 2,firmware=136,channels=4"));
    ASSERT_TRUE(WaitFor(2, BusModuleState::Replaced));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    poller.Terminate();

    const BusPollEntry entry = EntryOf(2);
    EXPECT_EQ(entry.module.firmware, 134);
    EXPECT_EQ(entry.other.firmware, 136);
    EXPECT_EQ(entry.other.channelCount, 4);
    for (const MeasurementMessage& m : sink.Of(2, silentRound + 1)) EXPECT_EQ(m.valid, 0u);
    // Nothing but identification went to the address after it fell silent.
    for (const RecordedRequest& r : sim.ReadRecord())
        if (r.addr == 2 && r.t > silentAt) {
            EXPECT_NE(r.fn, 0x04) << r.t;
        }
}

TEST_F(SimBusPoll, TwoModulesAtOneAddressAreASuspectedConflictWithinThreeRounds) {
    Start({"--module", "1", "--module", "2", "--module", "3"}, {1, 2, 3});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(sim.Command("add 2"));
    // A read under way when the second module joined may still be clean.
    const uint64_t joined = sink.LastRound() + 1;
    ASSERT_TRUE(WaitFor(2, BusModuleState::Conflict));
    const uint64_t flagged = sink.LastRound();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    poller.Terminate();

    EXPECT_LE(flagged - joined, 3u);
    int asked = 0;
    for (const MeasurementMessage& m : sink.Of(2, joined)) {
        EXPECT_EQ(m.valid, 0u) << m.round;
        if (m.asked) {
            ++asked;
            EXPECT_EQ(m.result, kResultCrc);
        }
    }
    EXPECT_LE(asked, BusPollPlan::kConflictRounds);
    // Its neighbours answered cleanly throughout.
    EXPECT_EQ(EntryOf(1).state, BusModuleState::Online);
    EXPECT_EQ(EntryOf(3).state, BusModuleState::Online);
    ExpectValuesTellTheirAddress();
}

// A doubled or replaced address where nothing answers any more (the modules
// there taken away, the line pulled) is said to be silent, not what it was.
TEST_F(SimBusPoll, AConflictOrAReplacementThatNoLongerAnswersIsSilent) {
    Start({"--module", "1", "--module", "2", "--module", "3"}, {1, 2, 3});
    ASSERT_TRUE(sim.Command("add 2"));
    ASSERT_TRUE(sim.Command("silent 3"));
    ASSERT_TRUE(WaitFor(3, BusModuleState::Silent));
    ASSERT_TRUE(sim.Command("replace 3,firmware=134"));
    ASSERT_TRUE(WaitFor(2, BusModuleState::Conflict));
    ASSERT_TRUE(WaitFor(3, BusModuleState::Replaced));
    ASSERT_TRUE(sim.Command("remove 2"));
    ASSERT_TRUE(sim.Command("remove 3"));
    EXPECT_TRUE(WaitFor(2, BusModuleState::Silent)) << int(EntryOf(2).state);
    EXPECT_TRUE(WaitFor(3, BusModuleState::Silent)) << int(EntryOf(3).state);
    EXPECT_EQ(EntryOf(1).state, BusModuleState::Online);
}

TEST_F(SimBusPoll, ALateReplyIsNeverTakenForTheNextModulesAnswer) {
    // Module 2 comes to answer after the line's time-out, right into module
    // 3's turn; module 4 to send a stray byte before each reply.
    Start({"--module", "1", "--module", "2", "--module", "3", "--module", "4"}, {1, 2, 3, 4});
    ASSERT_TRUE(sim.Command("replace 2,delay=350"));
    ASSERT_TRUE(sim.Command("replace 4,stray"));
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    poller.Terminate();
    // The late replies did come in while another module was asked.
    std::vector<TransactionRecord> record;
    master->Record().CopySince(0, &record, SIZE_MAX);
    int foreign = 0;
    for (const TransactionRecord& r : record)
        foreign += r.kind == RecordKind::Discarded || r.result == kResultWrongSlave;
    EXPECT_GT(foreign, 0);
    ExpectValuesTellTheirAddress();
    EXPECT_NE(EntryOf(2).state, BusModuleState::Online);
    int valid3 = 0;
    for (const MeasurementMessage& m : sink.Of(3)) valid3 += m.valid != 0;
    EXPECT_GT(valid3, 5);
}

}  // namespace
}  // namespace tarvo::test
