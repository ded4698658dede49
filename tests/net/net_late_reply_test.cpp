// Replies held back far beyond the master's time-out, as a congested network
// or a gateway's buffer holds them: every fifth reply 900 ms, the time-out
// 400 ms. Over RTU over TCP nothing but the moment it comes tells such a
// reply from the answer to the request after it. No value read alone, in a
// page fill or in a block read is ever another request's: the fill never
// shows one row's value under another row's name, a block read never
// another block's values.
#include <gtest/gtest.h>

#include <map>

#include "modbus/Recorders.h"
#include "module/BlockRead.h"
#include "module/LineMaster.h"
#include "module/PageFill.h"
#include "net/TcpLinkPort.h"
#include "paramdb/ParamDb.h"
#include "support/FaultProxy.h"
#include "support/SimulatorProcess.h"

namespace tarvo {
namespace {

constexpr int kTimeoutMs = 400;
constexpr int kHeldMs = 900;

// Takes every value a fill hands on, by address.
struct ValueSink : IPageFillSink {
    std::vector<std::pair<int32_t, float>> values;
    void LayOut(uint8_t) override {}
    void Rows(const std::vector<ShownRow>&) override {}
    void Value(int, const ShownRow& row, float value) override {
        values.emplace_back(row.address, value);
    }
};

std::string PageName(uint8_t group) {
    char name[kTextSize + 1] = {};
    ParamGroupName(group, name, kTextSize);
    return name;
}

class LateReplyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ParamBuildIndex(136);
        ParamSetAccessCode(AccessCode(0, 3));
        // Two pages of the same layout: their reads have replies of the same
        // length, so only the values tell one page's from the other's.
        for (uint8_t g = 0; g < ParamGroupCount(); ++g)
            if (PageName(g) == "输入1" || PageName(g) == "输入2") pages.push_back(g);
        ASSERT_EQ(pages.size(), 2u);
        std::vector<std::string> args = {"--tcp", "0"};
        for (uint8_t g : pages)
            for (uint8_t row = 0; row < ParamGroupRowCount(g); ++row) {
                const int32_t address = ParamRowAddress(g, row);
                if (address <= 0 || held.count(address)) continue;
                // A value no other row holds.
                held[address] = float(100 + held.size());
                args.push_back("--set");
                args.push_back(std::to_string(address) + "=" + std::to_string(int(held[address])));
                addresses.push_back(address);
            }
        std::sort(addresses.begin(), addresses.end());
        std::string error;
        ASSERT_TRUE(sim.Start(args, &error)) << error;
        test::ProxyFaults faults;
        faults.holdEvery = 5;
        faults.holdMs = kHeldMs;
        ASSERT_TRUE(proxy.Start(sim.TcpPort(), faults, &error)) << error;
        line.link = LinkKind::RtuTcp;
        line.host = "127.0.0.1";
        line.tcpPort = uint16_t(proxy.Port());
        line.timeoutMs = kTimeoutMs;
        line.retries = 0;
        ASSERT_EQ(OpenBusLine(*master, line), 1);
    }

    // Counts a value read for `address` that the module does not hold there.
    void Check(int32_t address, float value) {
        ++values;
        if (held.at(address) != value) ++wrong;
    }
    // The link dropped by a held reply's fault is made again, as a front does.
    void KeepOpen() {
        if (!port.Active()) {
            ASSERT_EQ(OpenBusLine(*master, line), 1);
        }
    }

    test::SimulatorProcess sim;
    test::FaultProxy proxy;
    BusLine line;
    TcpLinkPort port;
    std::unique_ptr<TModbusMaster> master = MakeModuleMaster(&port, nullptr, nullptr);
    test::WindowCaller caller;
    NullOperationContext context;
    std::vector<uint8_t> pages;
    std::map<int32_t, float> held;
    std::vector<int32_t> addresses;
    int values = 0, wrong = 0;
};

TEST_F(LateReplyTest, NoValueIsEverAnotherRequestsOverRtuOverTcp) {
    for (int i = 0; i < 40; ++i) {
        KeepOpen();
        const int32_t address = addresses[size_t(i) % addresses.size()];
        float value = 0;
        int32_t result = -1;
        if (master->ReadParamValues(&caller, 1, &result, 1, uint16_t(2 * address), &value))
            Check(address, value);
    }
    for (int i = 0; i < 6; ++i) {
        KeepOpen();
        ValueSink sink;
        FillPage(*master, &caller, 1, pages[size_t(i) % 2], ParamAccessCode(), context, sink);
        for (const auto& [address, value] : sink.values) Check(address, value);
    }
    for (int i = 0; i < 6; ++i) {
        KeepOpen();
        RunReadMemory memory;
        std::vector<float> read;
        const ModuleLink link{*master, &caller, 1, ParamAccessCode()};
        if (ReadAddresses(link, addresses, ReadWhat::Values, ReadMode::Runs, &memory, context,
                          &read, nullptr) == kConfigOk)
            for (size_t k = 0; k < addresses.size(); ++k) Check(addresses[k], read[k]);
    }
    std::printf("%d values read, %d another request's; %d replies held %d ms\n", values, wrong,
                proxy.Counts().held.load(), kHeldMs);
    EXPECT_GT(proxy.Counts().held.load(), 5);
    EXPECT_GT(values, 50);
    EXPECT_EQ(wrong, 0) << "values credited to another request";
}

}  // namespace
}  // namespace tarvo
