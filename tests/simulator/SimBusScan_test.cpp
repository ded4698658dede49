// The sweep of a line for its modules against the simulator serving a line:
// every module found and described at its own address with its own catalogue,
// nothing else taken for a module, each address asked once.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "modbus/ModbusMaster.h"
#include "module/BusScan.h"
#include "module/LineMaster.h"
#include "module/OperationProgress.h"
#include "paramdb/ParamDb.h"
#include "serial/PosixSerialPort.h"
#include "support/SimulatorProcess.h"

namespace tarvo::test {
namespace {

struct Caller : ICaller {};

// Cancels itself once probe `cancelAtStep` is reported (0: never).
class SweepContext : public IOperationContext {
  public:
    explicit SweepContext(int cancelAtStep = 0) : cancelAtStep_(cancelAtStep) {}
    void Report(const OperationProgress& progress) override {
        if (progress.what == ProgressStep::Probing && progress.step == cancelAtStep_)
            cancelled = true;
    }
    void Report(const std::string&, int, int) override {}
    bool Cancelled() const override { return cancelled; }
    bool cancelled = false;

  private:
    int cancelAtStep_;
};

class SimBusScan : public ::testing::Test {
  protected:
    void Start(const std::vector<std::string>& arguments) {
        std::string error;
        ASSERT_TRUE(sim.Start(arguments, &error)) << error;
        BusLine line;
        line.port = sim.DevicePath();
        line.timeoutMs = 300;
        line.retries = 1;
        ASSERT_EQ(OpenBusLine(*master, line), 1) << master->LastPortError();
        line_ = line;
    }
    BusScanSummary Sweep(BusScanOptions options, SweepContext& context) {
        // A loaded test machine must not miss a module: the benchmark times
        // the line's own window.
        options.firstByteMs = 80;
        return ScanBus(*master, &caller, line_, options, context,
                       [&](const BusScanFind& f) { finds.push_back(f); });
    }

    SimulatorProcess sim;
    std::unique_ptr<ISerialPort> port = std::make_unique<PosixSerialPort>();
    std::unique_ptr<TModbusMaster> master = MakeModuleMaster(port.get(), nullptr, nullptr);
    Caller caller;
    BusLine line_;
    std::vector<BusScanFind> finds;
};

TEST_F(SimBusScan, FindsEachModuleWholeAndNothingElseAskingEachAddressOnce) {
    // Modules of both catalogues, a silent one, two left at one address and a
    // device of another model.
    Start({"--module", "3,firmware=134,channels=6", "--module", "17,firmware=136,channels=8",
           "--module", "30,silent", "--module", "9", "--module", "9", "--module",
           "200,firmware=136,channels=2", "--module", "12,identity=OTHER-5"});
    std::vector<uint8_t> addresses;
    ASSERT_TRUE(ParseAddressList("1-40,200", &addresses, nullptr));
    SweepContext context;
    const BusScanSummary summary = Sweep({addresses}, context);
    EXPECT_EQ(summary.result, kScanDone);
    EXPECT_EQ(summary.probes, 41);

    std::map<int, const BusScanFind*> modules, others;
    for (const BusScanFind& f : finds) (f.module ? modules : others)[f.address] = &f;
    ASSERT_EQ(modules.size(), 3u);
    const struct {
        int address, firmware, channels;
    } expected[] = {{3, 134, 6}, {17, 136, 8}, {200, 136, 2}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.address);
        ASSERT_TRUE(modules.count(e.address));
        const BusModule& m = modules[e.address]->found;
        EXPECT_EQ(m.info.slave, e.address);
        EXPECT_EQ(m.info.firmware, e.firmware);
        EXPECT_EQ(m.info.channelCount, e.channels);
        EXPECT_EQ(IdentityText(m.info).rfind("KVT742-" + std::to_string(e.firmware), 0), 0u);
        // Its own index, of the catalogue its firmware chose.
        uint8_t groups = 0;
        EXPECT_EQ(m.catalogue.groups, CatalogueForVersion(e.firmware, &groups));
        EXPECT_EQ(m.catalogue.groupCount, groups);
    }
    // The doubled address garbles its replies: no module, said as a CRC error.
    ASSERT_TRUE(others.count(9));
    EXPECT_EQ(others[9]->lineResult, kResultCrc);
    ASSERT_TRUE(others.count(12));
    EXPECT_EQ(others[12]->identity.rfind("OTHER", 0), 0u);
    EXPECT_EQ(others.size(), 2u);

    // One probe per address where nobody answered: no re-sends.
    std::map<int, int> asked;
    for (const RecordedRequest& r : sim.ReadRecord()) ++asked[r.addr];
    for (const int silent : {1, 2, 30, 40}) EXPECT_EQ(asked[silent], 1) << silent;
    EXPECT_EQ(asked.count(41), 0u);
}

TEST_F(SimBusScan, ACancelStopsBeforeTheNextAddress) {
    Start({"--module", "5"});
    SweepContext context(20);
    const BusScanSummary summary = Sweep({}, context);
    EXPECT_EQ(summary.result, kScanCancelled);
    EXPECT_EQ(summary.modules, 1);
    int highest = 0;
    for (const RecordedRequest& r : sim.ReadRecord()) highest = std::max(highest, r.addr);
    EXPECT_LE(highest, 20);
}

TEST(BusAddressList, RangesAndSinglesInOrderEachOnce) {
    std::vector<uint8_t> addresses;
    std::string bad;
    ASSERT_TRUE(ParseAddressList("5,1-3,247", &addresses, &bad));
    EXPECT_EQ(addresses, (std::vector<uint8_t>{5, 1, 2, 3, 247}));
    const struct {
        const char* text;
        const char* bad;
    } refused[] = {{"0", "0"},     {"248", "248"}, {"3-1", "3-1"},  {"1,1", "1"},
                   {"1-3,2", "2"}, {"a", "a"},     {"", ""},        {"1,,2", ""},
                   {"1-", "1-"},   {"-4", "-4"},   {"1000", "1000"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        EXPECT_FALSE(ParseAddressList(r.text, &addresses, &bad));
        EXPECT_EQ(bad, r.bad);
    }
}

}  // namespace
}  // namespace tarvo::test
