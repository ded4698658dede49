// One configuration file applied to several modules of the simulated line,
// and the modules checked against it, module after module. The simulator's
// request record is the oracle: a write counts only where the record shows
// it sent and read back, a module the file does not fit gets no write at
// all, and after a cancel nothing goes to the modules left.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "modbus/ModbusMaster.h"
#include "module/AssignAddress.h"
#include "module/ConfigSnapshot.h"
#include "module/LineApply.h"
#include "module/LineMaster.h"
#include "module/OperationProgress.h"
#include "paramdb/ParamDb.h"
#include "serial/PosixSerialPort.h"
#include "support/SimulatorProcess.h"

namespace tarvo::test {
namespace {

struct Caller : ICaller {};
constexpr int32_t kCode = 4004;
constexpr int kWriteFunction = 102;
// The file's module, at an address of its own: 零点修正--IA and 数字滤波常数--LB
// of 输入1 and 输入2.
constexpr char kSource[] = "9,set=516=1.5,set=524=9,set=530=3.5,set=538=12";
const std::set<int32_t> kFileChanges = {516, 524, 530, 538};

// Calls `step` with the module under way and each restore or read step.
class Watch final : public IOperationContext, public ILineProgress {
  public:
    std::function<void(uint8_t module, const OperationProgress&)> step;
    bool cancelled = false;

    void Report(const OperationProgress& progress) override {
        if (step) step(module_, progress);
    }
    void Report(const std::string&, int, int) override {}
    bool Cancelled() const override { return cancelled; }
    void ModuleBegins(int index, int count, uint8_t address) override {
        EXPECT_EQ(count, expectedCount);
        EXPECT_EQ(index, begun++);
        module_ = address;
    }
    void ModuleEnds(const LineModuleOutcome& outcome) override { ended.push_back(outcome.address); }

    int expectedCount = 0;
    int begun = 0;
    std::vector<uint8_t> ended;

  private:
    uint8_t module_ = 0;
};

class SimLineApply : public ::testing::Test {
  protected:
    // A line with the file's module at 9 and `modules`; the file read from 9.
    void Start(const std::vector<std::string>& modules) {
        std::vector<std::string> arguments{"--module", kSource};
        for (const std::string& m : modules) arguments.insert(arguments.end(), {"--module", m});
        std::string error;
        ASSERT_TRUE(sim.Start(arguments, &error)) << error;
        line.port = sim.DevicePath();
        line.timeoutMs = 200;
        line.retries = 1;
        ASSERT_EQ(OpenBusLine(*master, line), 1) << master->LastPortError();
        ParamIndex catalogue;
        ParamIndexScope scope(catalogue);
        ModuleInfo info;
        NullOperationContext context;
        ASSERT_EQ(ConnectModule(*master, &caller, 9, context, &info), kConnectOk);
        ParamSetAccessCode(kCode);
        ASSERT_EQ(ReadConfigSnapshot({*master, &caller, 9, kCode}, info, line, {}, context, &file,
                                     nullptr),
                  kConfigOk);
        mark = sim.ReadRecord().size();
    }
    std::vector<LineModuleOutcome> Apply(const std::vector<uint8_t>& addresses) {
        watch.expectedCount = int(addresses.size());
        LineApplyOptions options;
        options.accessCode = kCode;
        return ApplyFileToModules(*master, &caller, line, addresses, file, options, watch, &watch);
    }
    std::vector<LineModuleOutcome> Check(const std::vector<uint8_t>& addresses) {
        NullOperationContext context;
        LineApplyOptions options;
        options.accessCode = kCode;
        return CheckModulesAgainstFile(*master, &caller, line, addresses, file, options, context,
                                       nullptr);
    }
    // The requests since the file was read, to module `address`.
    std::vector<RecordedRequest> RequestsTo(int address) const {
        std::vector<RecordedRequest> to;
        const auto record = sim.ReadRecord();
        for (size_t i = mark; i < record.size(); ++i)
            if (record[i].addr == address) to.push_back(record[i]);
        return to;
    }
    // Parameter addresses the record shows written to `address` with the
    // value the file holds and then read back (the key register left out).
    std::set<int32_t> WrittenAndReadBack(int address) const {
        const auto to = RequestsTo(address);
        std::set<int32_t> done;
        for (size_t i = 0; i + 1 < to.size(); ++i) {
            const RecordedRequest& w = to[i];
            if (w.fn != kWriteFunction || w.start == 0) continue;
            const ConfigParam* wanted = file.Find(w.start / 2);
            const RecordedRequest& next = to[i + 1];
            if (wanted != nullptr && float(w.value) == ConfigParamWireValue(*wanted) &&
                next.fn != kWriteFunction && next.start == w.start)
                done.insert(w.start / 2);
        }
        return done;
    }
    static std::set<int32_t> Addresses(const std::vector<ConfigParam>& params) {
        std::set<int32_t> set;
        for (const ConfigParam& p : params) set.insert(p.address);
        return set;
    }

    SimulatorProcess sim;
    std::unique_ptr<ISerialPort> port = std::make_unique<PosixSerialPort>();
    std::unique_ptr<TModbusMaster> master = MakeModuleMaster(port.get(), nullptr, nullptr);
    Caller caller;
    BusLine line;
    ConfigSnapshot file;
    size_t mark = 0;
    Watch watch;
};

TEST_F(SimLineApply, EightModulesOneFallingSilentMidApplyAndTheCheckAfter) {
    Start({"1", "2", "3", "4", "5", "6", "7", "8"});
    // Module 5 is unplugged once its first parameter is written.
    watch.step = [&](uint8_t module, const OperationProgress& p) {
        if (module == 5 && p.what == ProgressStep::Writing && p.step == 1) {
            ASSERT_TRUE(sim.Command("silent 5"));
        }
    };
    const auto outcomes = Apply({1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(outcomes.size(), 8u);
    EXPECT_EQ(watch.ended, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    for (const LineModuleOutcome& o : outcomes) {
        SCOPED_TRACE(int(o.address));
        EXPECT_EQ(o.info.slave, o.address);
        EXPECT_FALSE(o.startedAt.empty());
        // The file's address row (9) would put every module at one address.
        ASSERT_EQ(o.lineRowsLeftOut.size(), 1u);
        EXPECT_EQ(o.lineRowsLeftOut[0].param.address, kAddressParam);
        // Nothing claimed that the record does not show written and read back.
        std::set<int32_t> confirmed;
        for (const RestoreItem& item : o.report.items)
            if (item.state == WriteState::Verified) confirmed.insert(item.param.address);
        EXPECT_EQ(confirmed, WrittenAndReadBack(o.address));
        if (o.address == 5) {
            EXPECT_EQ(o.result, LineModuleResult::Incomplete);
            EXPECT_EQ(o.Confirmed(), 1);
            EXPECT_EQ(o.Unconfirmed().size(), 3u);
            EXPECT_EQ(o.failure.kind, ReadFailureKind::Line);
        } else {
            EXPECT_EQ(o.result, LineModuleResult::Confirmed);
            EXPECT_EQ(confirmed, kFileChanges);
        }
        const auto to = RequestsTo(o.address);
        EXPECT_EQ(std::count_if(to.begin(), to.end(),
                                [](const RecordedRequest& r) {
                                    return r.fn == kWriteFunction && r.start == 2 * kAddressParam;
                                }),
                  0);
    }
    const std::set<int32_t> unconfirmed5 = Addresses(outcomes[4].Unconfirmed());

    // The golden check once 5 is back: it names module 5 and exactly the
    // parameters not confirmed; the address row, which differs everywhere,
    // is no difference.
    ASSERT_TRUE(sim.Command("back 5"));
    const auto checked = Check({1, 2, 3, 4, 5, 6, 7, 8});
    for (const LineModuleOutcome& o : checked) {
        SCOPED_TRACE(int(o.address));
        std::set<int32_t> differing;
        for (const ConfigDifference& d : o.differences) differing.insert(d.address);
        EXPECT_EQ(o.result,
                  o.address == 5 ? LineModuleResult::Differs : LineModuleResult::Confirmed);
        EXPECT_EQ(differing, o.address == 5 ? unconfirmed5 : std::set<int32_t>{});
    }
}

TEST_F(SimLineApply, ModulesOfTheOtherCatalogueAreSkippedWithNoWrite) {
    Start({"1", "2,firmware=134", "3", "4,firmware=134"});
    const auto outcomes = Apply({1, 2, 3, 4});
    ASSERT_EQ(outcomes.size(), 4u);
    for (const LineModuleOutcome& o : outcomes) {
        SCOPED_TRACE(int(o.address));
        const bool older = o.address % 2 == 0;
        EXPECT_EQ(o.result, older ? LineModuleResult::Skipped : LineModuleResult::Confirmed);
        EXPECT_EQ(o.refusal.kind, older ? RefusalKind::OtherCatalogue : RefusalKind::None);
        const auto to = RequestsTo(o.address);
        const auto writes = std::count_if(
            to.begin(), to.end(), [](const RecordedRequest& r) { return r.fn == kWriteFunction; });
        if (older) {
            EXPECT_EQ(writes, 0);
        }
    }
    // The check skips them alike.
    const auto checked = Check({2});
    EXPECT_EQ(checked[0].result, LineModuleResult::Skipped);
}

TEST_F(SimLineApply, ACancelBetweenParametersEndsTheModuleAndSendsNothingToTheRest) {
    Start({"1", "2", "3"});
    watch.step = [&](uint8_t module, const OperationProgress& p) {
        if (module == 2 && p.what == ProgressStep::Writing && p.step == 2) watch.cancelled = true;
    };
    const auto outcomes = Apply({1, 2, 3});
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0].result, LineModuleResult::Confirmed);
    EXPECT_EQ(outcomes[1].result, LineModuleResult::Cancelled);
    // The write under way when the cancel came is finished and read back.
    EXPECT_EQ(outcomes[1].Confirmed(), 3);
    EXPECT_EQ(outcomes[1].report.Count(WriteState::Pending), 1);
    EXPECT_EQ(outcomes[2].result, LineModuleResult::Cancelled);
    EXPECT_TRUE(RequestsTo(3).empty());
}

}  // namespace
}  // namespace tarvo::test
