// The master through a proxy that does to replies what gateways and networks
// do (segments of one byte, chunks 1-20 ms apart, replies held past the
// time-out and every 500th for three time-outs, replies sent twice,
// connections reset mid-frame), 10,000 transactions a link kind against the
// simulated module: no reply is ever credited to another request, every
// late or repeated reply is logged as thrown away (or, over RTU over TCP,
// left behind on a connection made anew), and every reset is followed by a
// reconnect.
#include <gtest/gtest.h>

#include <map>

#include "modbus/ModbusMaster.h"
#include "modbus/Recorders.h"
#include "module/LineMaster.h"
#include "net/TcpLinkPort.h"
#include "support/FaultProxy.h"
#include "support/SimulatorProcess.h"

namespace tarvo {
namespace {

constexpr int kTransactions = 10000;
constexpr int kTimeoutMs = 300;

// Parameters set to values no two share, so a reply read for one of them
// can only be taken for another's by the value it carries.
const std::map<int, float> kPresets = {{516, -1000}, {518, 26},  {523, 1.25}, {524, 1000},
                                       {530, 999.5}, {531, 1.5}, {538, 999}};

// Counts the bytes the master logged as thrown away.
struct DiscardCounter : ILogSink {
    int64_t bytes = 0;
    int lines = 0;
    void AppendLine(const std::string& text, Colour) override {
        static const std::string kTag = "RX(丢弃):";
        if (text.rfind(kTag, 0) != 0) return;
        ++lines;
        bytes += int64_t(text.size() - kTag.size()) / 3;  // "XX " a byte
    }
    int LineCount() const override { return 0; }
    void ClearLines() override {}
    void FocusLog() override {}
    bool LogWindowVisible() const override { return false; }
};

class FaultProxyTest : public ::testing::TestWithParam<LinkKind> {
  protected:
    void SetUp() override {
        std::vector<std::string> args = {"--tcp", "0"};
        if (GetParam() == LinkKind::ModbusTcp) args.push_back("--modbus-tcp");
        for (const auto& [address, value] : kPresets) {
            args.push_back("--set");
            args.push_back(std::to_string(address) + "=" + std::to_string(value));
        }
        std::string error;
        ASSERT_TRUE(sim.Start(args, &error)) << error;
        test::ProxyFaults faults;
        faults.oneBytePercent = 3;
        faults.chunkPercent = 5;
        faults.duplicatePercent = 1;
        faults.delayPercent = 0.15;
        faults.delayMs = kTimeoutMs + 60;
        // Held three time-outs: over RTU over TCP it comes after the next
        // request went out, whatever silence was waited for.
        faults.holdEvery = 500;
        faults.holdMs = 3 * kTimeoutMs;
        faults.resetPercent = 0.2;
        faults.seed = 24;
        ASSERT_TRUE(proxy.Start(sim.TcpPort(), faults, &error)) << error;
        line.link = GetParam();
        line.host = "127.0.0.1";
        line.tcpPort = uint16_t(proxy.Port());
        line.format.baudRate = 115200;
        line.timeoutMs = kTimeoutMs;
        line.retries = 0;
        line.delayBeforeSendMs = 0;
    }

    // Reads each preset parameter once, faults or not, and gives what it read
    // (NaN for a failed read).
    float Read(int address, int32_t* result) {
        float value = NAN;
        float dest = 0;
        if (master->ReadParamValues(&caller, 1, result, 1, uint16_t(2 * address), &dest))
            value = dest;
        return value;
    }

    test::SimulatorProcess sim;
    test::FaultProxy proxy;
    BusLine line;
    TcpLinkPort port;
    DiscardCounter log;
    test::WindowCaller caller;
    std::unique_ptr<TModbusMaster> master = MakeModuleMaster(&port, nullptr, &log);
};

TEST_P(FaultProxyTest, NoReplyIsCreditedToAnotherRequestAndEveryStaleOneIsLogged) {
    // What the module holds, read without the proxy's faults on the way.
    std::map<int, float> holds;
    {
        TcpLinkPort direct;
        auto plain = MakeModuleMaster(&direct, nullptr, nullptr);
        BusLine straight = line;
        straight.tcpPort = uint16_t(sim.TcpPort());
        ASSERT_EQ(OpenBusLine(*plain, straight), 1);
        for (const auto& [address, value] : kPresets) {
            float read = 0;
            int32_t result = -1;
            ASSERT_NE(plain->ReadParamValues(&caller, 1, &result, 1, uint16_t(2 * address), &read),
                      nullptr);
            holds[address] = read;
        }
    }
    ASSERT_EQ(OpenBusLine(*master, line), 1);
    int answered = 0, wrong = 0, reconnects = 0;
    auto next = holds.begin();
    for (int i = 0; i < kTransactions; ++i, ++next) {
        if (next == holds.end()) next = holds.begin();
        if (!port.Active()) {
            ASSERT_TRUE(port.Dropped());
            ASSERT_EQ(OpenBusLine(*master, line), 1) << master->LastPortError();
            ++reconnects;
        }
        int32_t result = -1;
        const float value = Read(next->first, &result);
        if (result != kResultOk) continue;
        ++answered;
        if (value != next->second) ++wrong;
    }
    const test::ProxyCounts& c = proxy.Counts();
    RecordProperty("answered", answered);
    EXPECT_EQ(wrong, 0) << "replies credited to another request";
    EXPECT_GT(c.resets.load(), 0);
    EXPECT_EQ(reconnects, c.resets.load());
    EXPECT_GT(c.duplicated.load() + c.delayed.load(), 0);
    EXPECT_GT(c.held.load(), 0);
    EXPECT_GE(log.bytes, c.staleBytes.load()) << log.lines << " lines";
    // Every reply that was not held, cut or reset came through whole. A reply
    // held three time-outs holds the proxy as well: the requests of those
    // time-outs reach the module only after it.
    EXPECT_GE(answered,
              c.replies.load() - c.delayed.load() - 3 * c.held.load() - c.resets.load() - 1);
    std::printf(
        "%s: %d answered of %d, %d credited to another request; proxy: %d one-byte, "
        "%d chunked, %d delayed, %d held, %d duplicated, %d resets; %d discard lines, "
        "%lld bytes\n",
        LinkKindWord(GetParam()), answered, kTransactions, wrong, c.oneByte.load(),
        c.chunked.load(), c.delayed.load(), c.held.load(), c.duplicated.load(), c.resets.load(),
        log.lines, static_cast<long long>(log.bytes));
}

INSTANTIATE_TEST_SUITE_P(Links, FaultProxyTest,
                         ::testing::Values(LinkKind::RtuTcp, LinkKind::ModbusTcp),
                         [](const auto& info) {
                             return info.param == LinkKind::RtuTcp ? "RtuOverTcp" : "ModbusTcp";
                         });

}  // namespace
}  // namespace tarvo
