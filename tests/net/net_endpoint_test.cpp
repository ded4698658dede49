// A gateway's host and port as typed, the device strings of network links,
// and a line's link name, which files and messages carry.
#include <gtest/gtest.h>

#include "module/BusLine.h"
#include "net/NetEndpoint.h"

namespace tarvo {
namespace {

// One typing and the problem it must give. The host and port are only checked when the problem is
// None.
struct HostPortCase {
    const char* text;
    EndpointProblem problem;
    const char* host;
    int port;
};

TEST(HostPort, EachTypingIsTakenOrRefusedForItsReason) {
    // 254 characters of host must be refused as too long.
    const std::string longHost = std::string(254, 'h') + ":1";
    const HostPortCase cases[] = {
        {"127.0.0.1:502", EndpointProblem::None, "127.0.0.1", 502},
        {"[::1]:4001", EndpointProblem::None, "::1", 4001},
        {"gateway-3.plant.example:2001", EndpointProblem::None, "gateway-3.plant.example", 2001},
        {"localhost:65535", EndpointProblem::None, "localhost", 65535},
        {"", EndpointProblem::EmptyHost, "", 0},
        {":502", EndpointProblem::EmptyHost, "", 0},
        {"[]:502", EndpointProblem::EmptyHost, "", 0},
        {"my host:502", EndpointProblem::HostWithSpace, "", 0},
        {"host\t1:502", EndpointProblem::HostWithSpace, "", 0},
        {longHost.c_str(), EndpointProblem::HostTooLong, "", 0},
        {"host", EndpointProblem::NoPort, "", 0},
        {"host:", EndpointProblem::NoPort, "", 0},
        {"[::1]", EndpointProblem::NoPort, "", 0},
        {"host:0", EndpointProblem::BadPort, "", 0},
        {"host:65536", EndpointProblem::BadPort, "", 0},
        {"host:-1", EndpointProblem::BadPort, "", 0},
        {"host: 502", EndpointProblem::BadPort, "", 0},
        {"host:50a", EndpointProblem::BadPort, "", 0},
        {"::1:502", EndpointProblem::Ipv6WithoutBrackets, "", 0},
        {"[::1:502", EndpointProblem::Ipv6WithoutBrackets, "", 0},
        {"[::1]502", EndpointProblem::BadPort, "", 0},
    };
    for (const HostPortCase& c : cases) {
        // Sentinels: a refused typing must leave the host as it was. The port is not checked then.
        std::string host = "unchanged";
        uint16_t port = 7;
        EXPECT_EQ(ParseHostPort(c.text, &host, &port), c.problem) << c.text;
        if (c.problem != EndpointProblem::None) {
            EXPECT_EQ(host, "unchanged") << c.text;
            continue;
        }
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

TEST(NetworkDevice, NamesGoBothWaysAndOnlyGatewaysAreNetworkLinks) {
    const NetEndpoint rtu{NetFraming::Rtu, "127.0.0.1", 4001};
    const NetEndpoint mbap{NetFraming::Mbap, "::1", 502};
    EXPECT_EQ(EndpointDevice(rtu), "tcp://127.0.0.1:4001");
    // An IPv6 host is written in brackets in the device string, as in "[::1]:502".
    EXPECT_EQ(EndpointDevice(mbap), "modbus-tcp://[::1]:502");
    // Each endpoint's device string must parse back to the same framing, host and port.
    for (const NetEndpoint& e : {rtu, mbap}) {
        NetEndpoint back;
        ASSERT_TRUE(ParseEndpointDevice(EndpointDevice(e), &back));
        EXPECT_EQ(back, e);
    }
    NetEndpoint untouched = rtu;
    for (const char* device : {"/dev/ttyUSB0", "COM3", "tcp://", "tcp://host", "udp://h:1"})
        EXPECT_FALSE(ParseEndpointDevice(device, &untouched)) << device;
    EXPECT_EQ(untouched, rtu);
}

TEST(LinkName, ALineIsNamedAndReadBackWhateverItsLink) {
    BusLine serial;
    serial.port = "/dev/ttyUSB0";
    BusLine rtu;
    rtu.link = LinkKind::RtuTcp;
    rtu.host = "127.0.0.1";
    rtu.tcpPort = 4001;
    rtu.format.baudRate = 9600;
    BusLine mbap = rtu;
    mbap.link = LinkKind::ModbusTcp;
    mbap.tcpPort = 502;

    EXPECT_EQ(LinkName(serial), "/dev/ttyUSB0");
    EXPECT_EQ(LinkName(rtu), "tcp://127.0.0.1:4001");
    EXPECT_EQ(LinkName(mbap), "modbus-tcp://127.0.0.1:502");
    // The strip's words: the gateway's rate only where it times the frames.
    EXPECT_EQ(LineText(rtu), "tcp://127.0.0.1:4001 RTU 9600");
    EXPECT_EQ(LineText(mbap), "tcp://127.0.0.1:502 Modbus TCP");
    // The serial line set only its port, so "19200 8E1" is BusLine's default format.
    EXPECT_EQ(LineText(serial), "/dev/ttyUSB0 19200 8E1");
    for (const BusLine& line : {serial, rtu, mbap}) {
        BusLine back;
        // The format is copied first because a link name carries no rate or parity. SetLinkName
        // must restore the rest of the line.
        back.format = line.format;
        SetLinkName(LinkName(line), &back);
        EXPECT_EQ(back, line) << LinkName(line);
    }
}

}  // namespace
}  // namespace tarvo
