// The simulated module served over TCP, as a transparent gateway (RTU frames)
// and as a Modbus TCP gateway: the tool's master is answered through it, its
// request record stays the oracle, and a second client is refused at once
// while the first keeps being served.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>

#include "modbus/ModbusMaster.h"
#include "module/LineMaster.h"
#include "net/TcpConnect.h"
#include "net/TcpLinkPort.h"
#include "support/SimulatorProcess.h"

namespace tarvo::test {
namespace {

struct WindowCaller : ICaller {};

struct TcpCase {
    LinkKind link;
    const char* bind;
};

// Whether `fd` sees its connection ended by the other side within `ms`.
bool EndedWithin(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

TEST(SimTcp, ServesOneMasterAtATimeAndRecordsItsRequests) {
    for (const TcpCase& c :
         {TcpCase{LinkKind::RtuTcp, "::1"}, TcpCase{LinkKind::ModbusTcp, "127.0.0.1"}}) {
        SCOPED_TRACE(LinkKindWord(c.link));
        SimulatorProcess sim;
        std::vector<std::string> args = {"--tcp", "0", "--bind", c.bind, "--set", "518=26"};
        if (c.link == LinkKind::ModbusTcp) args.push_back("--modbus-tcp");
        std::string error;
        ASSERT_TRUE(sim.Start(args, &error)) << error;
        BusLine line;
        line.link = c.link;
        line.host = c.bind;
        line.tcpPort = uint16_t(sim.TcpPort());
        line.timeoutMs = 500;
        TcpLinkPort port;
        auto master = MakeModuleMaster(&port, nullptr, nullptr);
        WindowCaller caller;
        const auto read = [&] {
            float value = NAN;
            int32_t result = -1;
            master->ReadParamValues(&caller, 1, &result, 1, uint16_t(2 * 518), &value);
            return result == kResultOk ? value : NAN;
        };
        ASSERT_EQ(OpenBusLine(*master, line), 1) << master->LastPortError();
        EXPECT_EQ(read(), 26.0f);

        const int second = ConnectTcp(c.bind, line.tcpPort, 2000, {}, &error);
        ASSERT_GE(second, 0) << error;
        EXPECT_TRUE(EndedWithin(second, 5000)) << "a second client is refused, not queued";
        ::close(second);
        EXPECT_EQ(read(), 26.0f) << "the first client is still served";

        // A master that connects anew (after a drop) is served again.
        port.Close();
        ASSERT_EQ(OpenBusLine(*master, line), 1) << master->LastPortError();
        EXPECT_EQ(read(), 26.0f);

        const std::vector<RecordedRequest> record = sim.ReadRecord();
        ASSERT_EQ(record.size(), 3u);
        for (const RecordedRequest& r : record) {
            EXPECT_EQ(r.addr, 1);
            EXPECT_EQ(r.fn, 103);
            EXPECT_EQ(r.start, 2 * 518);
        }
        EXPECT_TRUE(sim.Stop());
    }
}

TEST(SimTcp, AModbusTcpGatewayPassesOnNoReplyThatFailsItsCrc) {
    // Every second reply leaves the module with a spoilt CRC: the gateway
    // checks it and sends nothing, so the master waits in vain instead of
    // taking the spoilt reply's values as good.
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--tcp", "0", "--modbus-tcp", "--bad-crc-every", "2", "--set", "518=26"},
                          &error))
        << error;
    BusLine line;
    line.link = LinkKind::ModbusTcp;
    line.host = "127.0.0.1";
    line.tcpPort = uint16_t(sim.TcpPort());
    line.timeoutMs = 300;
    line.retries = 0;
    TcpLinkPort port;
    auto master = MakeModuleMaster(&port, nullptr, nullptr);
    ASSERT_EQ(OpenBusLine(*master, line), 1) << master->LastPortError();
    WindowCaller caller;
    for (int32_t expected : {kResultOk, kResultTimeout, kResultOk, kResultTimeout}) {
        float value = NAN;
        int32_t result = -1;
        master->ReadParamValues(&caller, 1, &result, 1, uint16_t(2 * 518), &value);
        EXPECT_EQ(result, expected);
    }
}

}  // namespace
}  // namespace tarvo::test
