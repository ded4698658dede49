// The address sweep through a Modbus TCP gateway: the gateway answers for
// every address with nobody behind it (exception 0x0B, or 0x0A), and such an
// answer is the gateway's, not a device found.
#include <gtest/gtest.h>

#include "LoopbackGateway.h"
#include "modbus/HexBytes.h"
#include "modbus/ModbusMaster.h"
#include "module/LineMaster.h"
#include "module/ModuleScan.h"
#include "module/OperationContext.h"
#include "net/MbapCodec.h"
#include "net/TcpLinkPort.h"

namespace tarvo {
namespace {

struct QuietContext : IOperationContext {
    void Report(const OperationProgress&) override {}
    void Report(const std::string&, int, int) override {}
    bool Cancelled() const override { return false; }
};

TEST(GatewayScan, AGatewaysExceptionForAnEmptyAddressIsNoFind) {
    for (const char* code : {"0B", "0A"}) {
        SCOPED_TRACE(code);
        int requests = 0;
        test::LoopbackGateway gateway(
            [&requests, code = std::string(code)](test::LoopbackGateway& g) {
                for (std::vector<uint8_t> r; (r = g.Receive(12)).size() == 12; ++requests) {
                    // The request's unit id and function, answered with the exception.
                    char pdu[16];
                    std::snprintf(pdu, sizeof pdu, "%02X %02X %s", r[6], r[7] | 0x80, code.c_str());
                    const std::vector<uint8_t> rtu = test::WithCrc(pdu);
                    g.Send(RtuToMbap(rtu.data(), rtu.size(), MbapTransactionId(r.data())));
                }
            });
        BusLine line;
        line.link = LinkKind::ModbusTcp;
        line.host = "127.0.0.1";
        line.tcpPort = uint16_t(gateway.Port());
        TcpLinkPort port;
        auto master = MakeModuleMaster(&port, nullptr, nullptr);
        ScanOptions options = LineScanOptions(line, 5);
        QuietContext context;
        std::vector<ScanFind> finds;
        const ScanSummary summary = ScanForModules(*master, options, context,
                                                   [&](const ScanFind& f) { finds.push_back(f); });
        port.Close();  // ends the gateway's script
        EXPECT_EQ(summary.result, kScanDone);
        EXPECT_EQ(summary.probes, 2);  // address 1, then the page's address
        EXPECT_TRUE(finds.empty()) << int(finds.size()) << " finds, the first at address "
                                   << (finds.empty() ? 0 : finds[0].address);
        EXPECT_EQ(summary.others, 0);
    }
}

}  // namespace
}  // namespace tarvo
