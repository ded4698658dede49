// The master over a TCP link, against gateways that segment, repeat, delay,
// refuse and hang up, and that answer for the module with their own
// exceptions.
#include <gtest/gtest.h>
#include <netdb.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "LoopbackGateway.h"
#include "modbus/HexBytes.h"
#include "modbus/ModbusMaster.h"
#include "modbus/Recorders.h"
#include "module/LineMaster.h"
#include "net/MbapCodec.h"
#include "net/TcpLinkPort.h"
#include "support/UnresolvableHost.h"
#include "texts/LinkTexts.h"

namespace tarvo {
namespace {

using test::Hex;
using test::LoopbackGateway;
using test::WithCrc;

// Function 103 reading one value (two registers) at register 1048, and the
// module's reply carrying 25.0 (0x41C80000).
const std::vector<uint8_t> kRequest = WithCrc("01 67 04 18 00 02");
const std::vector<uint8_t> kReply = WithCrc("01 67 04 41 C8 00 00");

std::vector<uint8_t> Mbap(uint16_t id, const std::string& pdu) {
    const std::vector<uint8_t> rtu = WithCrc(pdu);
    return RtuToMbap(rtu.data(), rtu.size(), id);
}

uint16_t IdOf(const std::vector<uint8_t>& request) {
    return request.size() >= 2 ? MbapTransactionId(request.data()) : 0;
}

struct LinkFixture : ::testing::Test {
    BusLine Line(LinkKind kind, int port) {
        BusLine line;
        line.link = kind;
        line.host = "127.0.0.1";
        line.tcpPort = uint16_t(port);
        line.timeoutMs = 300;
        line.retries = 0;
        line.delayBeforeSendMs = 0;
        return line;
    }
    float ReadOne(int32_t* result) {
        float value = 0;
        master->ReadParamValues(&caller, 1, result, 1, 1048, &value);
        return value;
    }
    int Discarded() const {
        int n = 0;
        for (const std::string& line : log.Texts()) n += line.rfind("RX(丢弃):", 0) == 0;
        return n;
    }

    TcpLinkPort port;
    test::LogRecorder log;
    test::WindowCaller caller;
    std::unique_ptr<TModbusMaster> master = MakeModuleMaster(&port, nullptr, &log);
};

TEST_F(LinkFixture, ModbusTcpThrowsAwayRepliesOfOtherTransactionsAndRepeats) {
    LoopbackGateway gateway([](LoopbackGateway& g) {
        const uint16_t id = IdOf(g.Receive(12));
        // A late reply of an earlier transaction with another value, the
        // answer in two segments, and the answer once more.
        g.Send(Mbap(uint16_t(id - 1), "01 67 04 42 C8 00 00"));
        const std::vector<uint8_t> answer = Mbap(id, "01 67 04 41 C8 00 00");
        g.Send({answer.begin(), answer.begin() + 5});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g.Send({answer.begin() + 5, answer.end()});
        g.Send(answer);
        g.Receive(12);
    });
    ASSERT_EQ(OpenBusLine(*master, Line(LinkKind::ModbusTcp, gateway.Port())), 1);
    int32_t result = -1;
    EXPECT_EQ(ReadOne(&result), 25.0f);
    EXPECT_EQ(result, kResultOk);
    // The repeat comes after the answer was taken: it is logged with the next
    // transaction's discards at the latest.
    master->SetTimeout(50);
    ReadOne(&result);
    EXPECT_EQ(Discarded(), 2) << ::testing::PrintToString(log.Texts());
}

TEST_F(LinkFixture, AGatewaysExceptionsAreResultsOfTheirOwnAndNotResent) {
    for (const auto& [code, expected] :
         {std::pair{"0A", kResultGatewayNoPath}, std::pair{"0B", kResultGatewayNoAnswer}}) {
        int requests = 0;
        {
            LoopbackGateway gateway([&requests, code = std::string(code)](LoopbackGateway& g) {
                for (std::vector<uint8_t> r; !(r = g.Receive(12)).empty(); ++requests)
                    g.Send(Mbap(IdOf(r), "01 E7 " + code));
            });
            BusLine line = Line(LinkKind::ModbusTcp, gateway.Port());
            line.retries = 3;
            ASSERT_EQ(OpenBusLine(*master, line), 1);
            master->SetResultWording(LineResultText);
            int32_t result = -1;
            ReadOne(&result);
            EXPECT_EQ(result, expected) << code;
            EXPECT_EQ(master->ExceptionCode(), std::stoi(code, nullptr, 16));
            port.Close();  // ends the gateway's script
        }
        EXPECT_EQ(requests, 1) << "a gateway's exception is an answer, not a reason to resend";
        EXPECT_NE(log.Texts().back().find("网关"), std::string::npos) << log.Texts().back();
    }
}

TEST_F(LinkFixture, RtuOverTcpReassemblesAReplyOfOneByteSegments) {
    LoopbackGateway gateway([](LoopbackGateway& g) {
        g.Receive(kRequest.size());
        for (uint8_t byte : kReply) {
            g.Send({byte});
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    BusLine line = Line(LinkKind::RtuTcp, gateway.Port());
    line.format.baudRate = 9600;
    ASSERT_EQ(OpenBusLine(*master, line), 1);
    // Timed by the gateway's serial line: 3.5 characters at 9600 bit/s and
    // 1 ms, as the engine counts them (at 115200 it would be 1 ms).
    EXPECT_EQ(master->InterFrameGapMs(), 4);
    int32_t result = -1;
    EXPECT_EQ(ReadOne(&result), 25.0f);
    EXPECT_EQ(result, kResultOk);
    EXPECT_EQ(Discarded(), 0);
}

TEST_F(LinkFixture, ModbusTcpKeepsNoSilenceBetweenFrames) {
    LoopbackGateway gateway([](LoopbackGateway& g) { g.Receive(1); });
    BusLine line = Line(LinkKind::ModbusTcp, gateway.Port());
    line.format.baudRate = 9600;
    ASSERT_EQ(OpenBusLine(*master, line), 1);
    EXPECT_EQ(master->InterFrameGapMs(), 0);
    port.Close();
}

TEST_F(LinkFixture, AGatewayThatHangsUpClosesThePortAsDropped) {
    for (bool reset : {false, true}) {
        LoopbackGateway gateway([reset](LoopbackGateway& g) {
            g.Receive(kRequest.size());
            g.Send({kReply.begin(), kReply.begin() + 3});  // mid-frame
            g.Close(reset);
        });
        ASSERT_EQ(OpenBusLine(*master, Line(LinkKind::RtuTcp, gateway.Port())), 1);
        int32_t result = -1;
        ReadOne(&result);
        EXPECT_NE(result, kResultOk);
        EXPECT_FALSE(port.Active());
        EXPECT_TRUE(port.Dropped());
        // The next transaction fails at once: nothing is sent anywhere.
        ReadOne(&result);
        EXPECT_EQ(result, kResultPortClosed);
    }
}

TEST_F(LinkFixture, ConnectingFailsWithTheSystemsReasonNamingHostAndPort) {
    const int unused = test::UnusedLoopbackPort();
    EXPECT_LT(OpenBusLine(*master, Line(LinkKind::RtuTcp, unused)), 0);
    const std::string where = "127.0.0.1:" + std::to_string(unused);
    EXPECT_EQ(master->LastPortError(), where + ": " + std::strerror(ECONNREFUSED));
    EXPECT_FALSE(port.Active());
    EXPECT_FALSE(port.Dropped());

    // A gateway busy with another client takes the connection and closes it
    // at once, saying why: no connection.
    LoopbackGateway busy([](LoopbackGateway& g) {
        g.Send({'P', 'o', 'r', 't', ' ', 'b', 'u', 's', 'y', '\r', '\n'});
        g.Close();
    });
    EXPECT_LT(OpenBusLine(*master, Line(LinkKind::RtuTcp, busy.Port())), 0);
    EXPECT_EQ(master->LastPortError(), "127.0.0.1:" + std::to_string(busy.Port()) +
                                           ": closed by the gateway at once: Port busy");
    EXPECT_FALSE(port.Active());

    BusLine unknown = Line(LinkKind::ModbusTcp, 502);
    unknown.host = test::kUnresolvableHost;
    EXPECT_LT(OpenBusLine(*master, unknown), 0);
    EXPECT_EQ(master->LastPortError(),
              test::kUnresolvableHost + ":502: " + gai_strerror(EAI_NONAME));
}

TEST_F(LinkFixture, AFailedConnectionLeavesTheMastersTimeoutAsItWas) {
    master->SetTimeout(1234);
    EXPECT_LT(OpenBusLine(*master, Line(LinkKind::RtuTcp, test::UnusedLoopbackPort())), 0);
    EXPECT_EQ(master->Timeout(), 1234);
}

}  // namespace
}  // namespace tarvo
