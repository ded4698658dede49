// The module scan against the simulated module set to a line and address:
// what is found, what is only another device, and how soon it stops.

#include <gtest/gtest.h>

#include "modbus/ModbusMaster.h"
#include "module/LineMaster.h"
#include "module/ModuleConnection.h"
#include "module/ModuleScan.h"
#include "module/OperationProgress.h"
#include "serial/PosixSerialPort.h"
#include "support/SimulatorProcess.h"

namespace tarvo::test {
namespace {

// Cancels itself once `cancelAtStep` is reported (0: never), or on request.
class ScanContext : public IOperationContext {
  public:
    explicit ScanContext(int cancelAtStep = 0) : cancelAtStep_(cancelAtStep) {}
    void Report(const OperationProgress& progress) override {
        lastStep = progress.step;
        lastSteps = progress.steps;
        // Only Probing steps carry an address; any other kind of progress resets lastAddress to 0.
        lastAddress = progress.what == ProgressStep::Probing ? progress.address : 0;
        lastLine = progress.line;
        // The flag is read back through Cancelled, so the scan sees the cancel before its next
        // probe.
        if (progress.step == cancelAtStep_) cancelled = true;
    }
    // Word reports are only counted; the tests expect none from a scan.
    void Report(const std::string&, int, int) override { ++texts; }
    bool Cancelled() const override { return cancelled; }

    bool cancelled = false;
    int lastStep = 0;
    int lastSteps = 0;
    uint8_t lastAddress = 0;  // of the last probe reported
    LineFormat lastLine;
    int texts = 0;  // reports in words: none from a module procedure

  private:
    int cancelAtStep_;
};

class SimModuleScanTest : public ::testing::Test {
  protected:
    void StartModule(const std::vector<std::string>& arguments) {
        std::string error;
        // A failed start leaves only this helper, with the port name and margin left unset.
        ASSERT_TRUE(sim.Start(arguments, &error)) << error;
        // Exporting the config home first lets ComPortName resolve the numbered port to the
        // simulator's link.
        sim.ExportConfigHome();
        options.port = ComPortName(SimulatorProcess::kPortNumber);
        // The short waits are the benchmark's business; a loaded test machine
        // must not miss the module.
        options.marginMs = 80;
    }
    ScanSummary RunScan(ScanContext& context) {
        // Each find is recorded; with cancelOnFind the same context is cancelled, so the scan
        // stops before its next probe.
        return ScanForModules(master, options, context, [&](const ScanFind& f) {
            finds.push_back(f);
            if (cancelOnFind) context.cancelled = true;
        });
    }

    SimulatorProcess sim;
    PosixSerialPort port;
    TModbusMaster master{&port, nullptr, 256, 256, 5000, nullptr};
    ScanOptions options;
    std::vector<ScanFind> finds;
    bool cancelOnFind = false;
};

// Three parities per rate, so kLines counts every line of the scan order.
const int kLines = int(kLineRates.size()) * 3;

TEST(ModuleScanOrder, TriesEveryRateWithEvenNoAndOddParityAndOneStopBit) {
    const auto lines = ScanOrder();
    ASSERT_EQ(int(lines.size()), kLines);
    EXPECT_EQ(lines.front(), (LineFormat{9600, Parity::Even, 1}));
    EXPECT_EQ(lines[1], (LineFormat{9600, Parity::None, 1}));
    EXPECT_EQ(lines[2], (LineFormat{9600, Parity::Odd, 1}));
    EXPECT_EQ(lines.back(), (LineFormat{500000, Parity::Odd, 1}));
    // 21 reply bytes of 11 bits at 9600 bit/s: 24.06 ms, rounded up.
    EXPECT_EQ(ProbeTimeoutMs({9600, Parity::Even, 1}, 15), 25 + 15);
    // 21 bytes of 10 bits at 19200 bit/s take 10.94 ms, which rounds up to 11, plus no margin.
    EXPECT_EQ(ProbeTimeoutMs({19200, Parity::None, 1}, 0), 11);
    // 21 bytes of 11 bits at 500000 bit/s take 0.462 ms, which rounds up to 1, plus 15.
    EXPECT_EQ(ProbeTimeoutMs({500000, Parity::Odd, 1}, 15), 1 + 15);
}

TEST_F(SimModuleScanTest, FindsTheModuleAtItsLineAndTheSettingsAddressAndConnectsThere) {
    StartModule({"--line", "38400,8E1", "--address", "7", "--firmware", "134"});
    options.settingsAddress = 7;
    master.SetTimeout(1000);
    master.SetRetryCount(5);
    ScanContext context;
    const ScanSummary summary = RunScan(context);
    EXPECT_EQ(summary.result, kScanDone);
    // Without allAddresses, each line gets two probes: address 1, then the settings address.
    EXPECT_EQ(summary.probes, 2 * kLines) << "address 1 and 7 on every line";
    EXPECT_EQ(context.lastStep, 2 * kLines);
    EXPECT_EQ(context.lastSteps, 2 * kLines);
    EXPECT_EQ(context.lastAddress, 7) << "the settings address after address 1";
    // The scan goes on after the find, through to the last line of the order.
    EXPECT_EQ(context.lastLine, ScanOrder().back());
    EXPECT_EQ(context.texts, 0);
    ASSERT_EQ(finds.size(), 1u);
    const ScanFind& f = finds[0];
    EXPECT_TRUE(f.module);
    EXPECT_EQ(f.address, 7);
    EXPECT_EQ(f.line, (LineFormat{38400, Parity::Even, 1}));
    EXPECT_EQ(f.identity, "KVT742-134");
    EXPECT_EQ(f.firmware, 134);
    EXPECT_EQ(f.reply.size(), 21u);
    // The scan changes the master's timeout and retries while probing; both must be back at the
    // values set before it.
    EXPECT_EQ(master.Timeout(), 1000) << "the scan's short wait is not left behind";
    EXPECT_EQ(master.RetryCount(), 5);

    // Reopening at the found line returns 1 on success; the connect that follows needs the
    // module's own line.
    ASSERT_EQ(OpenLinePort(master, ComPortName(SimulatorProcess::kPortNumber), f.line, 1), 1);
    NullOperationContext plain;
    ModuleInfo info;
    EXPECT_EQ(ConnectModule(master, nullptr, f.address, plain, &info), kConnectOk);
    EXPECT_EQ(info.firmware, 134);
}

TEST_F(SimModuleScanTest, ThePortIsPutBackAsTheScanFoundIt) {
    const LineFormat moduleLine{38400, Parity::Even, 1};
    StartModule({"--line", "38400,8E1"});
    // Two lines other than the module's, the last one left the port elsewhere.
    options.lines = {{9600, Parity::None, 1}, {115200, Parity::Odd, 1}};
    // The scan is run both ways; either way the port must end in the state it was in before the
    // scan.
    for (const bool openBefore : {true, false}) {
        SCOPED_TRACE(openBefore ? "open at the module's line" : "closed");
        if (openBefore)
            ASSERT_EQ(OpenLinePort(master, options.port, moduleLine, 1), 1);
        else
            port.Close();
        ScanContext context;
        const ScanSummary summary = RunScan(context);
        EXPECT_EQ(summary.result, kScanDone);
        EXPECT_TRUE(summary.restoreError.empty()) << summary.restoreError;
        // A closed port stays closed after the scan.
        EXPECT_EQ(port.Active(), openBefore);
        if (!openBefore) continue;
        // The module hears only its own line: an answer means the port is back on it.
        NullOperationContext plain;
        ModuleInfo info;
        EXPECT_EQ(ConnectModule(master, nullptr, 1, plain, &info), kConnectOk);
    }
}

TEST_F(SimModuleScanTest, AModuleBeyondAddressOneIsFoundOnlyWhenEveryAddressIsSearched) {
    // The first line of the order, so the address sweep reaches it first.
    StartModule({"--line", "9600,8E1", "--address", "5"});
    ScanContext quick;
    const ScanSummary summary = RunScan(quick);
    EXPECT_EQ(summary.result, kScanDone);
    // Only address 1 is probed on each line, so the module at address 5 is missed.
    EXPECT_EQ(summary.probes, kLines);
    EXPECT_TRUE(finds.empty());

    options.allAddresses = true;
    cancelOnFind = true;  // the rest would take minutes
    ScanContext full;
    const ScanSummary sweep = RunScan(full);
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_TRUE(finds[0].module);
    EXPECT_EQ(finds[0].address, 5);
    EXPECT_EQ(finds[0].line, (LineFormat{9600, Parity::Even, 1}));
    // The full sweep announces every address on every line as steps, even though it ends early.
    EXPECT_EQ(full.lastSteps, kLines * kLastSlaveAddress);
    // Cancelled on the find: not one probe more (addresses 2 to 5 after the
    // first round at address 1).
    EXPECT_EQ(sweep.result, kScanCancelled);
    // The find is probe kLines + 4, and the count stops there.
    EXPECT_EQ(sweep.probes, kLines + 4);
}

TEST_F(SimModuleScanTest, ACancelStopsBeforeTheNextProbe) {
    // Nothing answers, so only the cancel can end the scan.
    StartModule({"--no-answer"});
    for (const int cancelAt : {1, 5}) {
        ScanContext context(cancelAt);
        const ScanSummary summary = RunScan(context);
        EXPECT_EQ(summary.result, kScanCancelled);
        // Step n is reported but not probed: cancelling at 1 gives 0 probes, and at 5 gives 4.
        EXPECT_EQ(summary.probes, cancelAt - 1);
        EXPECT_EQ(context.lastStep, cancelAt);
    }
    // The record spans both runs: 0 probes, then 4.
    EXPECT_EQ(sim.ReadRecord().size(), 4u) << "what reached the line: probes 1 to 4";
}

TEST_F(SimModuleScanTest, AnotherModelsAnswerIsListedAsAnotherDeviceWithItsReply) {
    StartModule({"--line", "57600,8O1", "--identity", "QX200-12"});
    ScanContext context;
    const ScanSummary summary = RunScan(context);
    EXPECT_EQ(summary.modules, 0);
    EXPECT_EQ(summary.others, 1);
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_FALSE(finds[0].module);
    EXPECT_EQ(finds[0].identity, "QX200-12");
    EXPECT_EQ(finds[0].line, (LineFormat{57600, Parity::Odd, 1}));
    ASSERT_EQ(finds[0].reply.size(), 21u);
    // The reply echoes slave address 1 and function 103 in its first two bytes.
    EXPECT_EQ(finds[0].reply[0], 1);
    EXPECT_EQ(finds[0].reply[1], 103);
}

TEST_F(SimModuleScanTest, AnExceptionReplyIsAnotherDeviceToo) {
    StartModule({"--line", "19200,8N1", "--exception", "24320:1"});
    ScanContext context;
    RunScan(context);
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_FALSE(finds[0].module);
    EXPECT_TRUE(finds[0].identity.empty());
    // An exception reply has 5 bytes: address, function with its high bit set, the code and two
    // trailing bytes.
    ASSERT_EQ(finds[0].reply.size(), 5u);
    EXPECT_EQ(finds[0].reply[1], 0x80 | 103);
    EXPECT_EQ(finds[0].reply[2], 1);
}

TEST_F(SimModuleScanTest, APortThatOpensAtNoLineIsAPortError) {
    options.port = "COM250";  // no such port
    ScanContext context;
    const ScanSummary summary = RunScan(context);
    EXPECT_EQ(summary.result, kScanPortError);
    EXPECT_EQ(summary.probes, 0);
    // Every line is listed as skipped with a reason, and none is probed.
    EXPECT_EQ(int(summary.skipped.size()), kLines);
    EXPECT_FALSE(summary.skipped[0].second.empty());
}

}  // namespace
}  // namespace tarvo::test
