// The simulated module's line: it hears only a port set to its own rate,
// parity and stop bits, and paced replies take their wire time.

#include <gtest/gtest.h>

#include "SimPortExchange.h"
#include "SimulatedLine.h"
#include "SlaveCrc.h"
#include "support/SimulatorProcess.h"

namespace tarvo::test {
namespace {

// Identity block 0 of slave 1: four values, a 21-byte reply.
const std::vector<uint8_t> kIdentityRead = {0x01, 0x67, 0x5F, 0x00, 0x00, 0x08};
constexpr size_t kIdentityReplyBytes = 21;

SerialSettings Line(uint32_t baud, uint8_t parity, uint8_t stop = 0) {
    SerialSettings s;
    s.baudRate = baud;
    s.parityCode = parity;
    s.stopBitsCode = stop;
    return s;
}

// Sends `request` with its CRC on the simulator's pty at `line` and collects
// the reply until `waitMs` pass without a byte.
Heard Exchange(const std::string& device, const SerialSettings& line, std::vector<uint8_t> request,
               int waitMs) {
    sim::AppendCrc(&request);
    return ExchangeOnPort(device, line, request, waitMs);
}

TEST(SimLine, ParsesLineSpecificationsAndCountsBitsPerByte) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t baud;
        uint8_t parity;
        uint8_t stop;
        int bits;
    };
    for (const Case& c :
         {Case{"38400,8E1", true, 38400, 2, 0, 11}, Case{"9600,8N1", true, 9600, 0, 0, 10},
          Case{"500000,8O2", true, 500000, 1, 2, 12}, Case{"19200,8N2", true, 19200, 0, 2, 11},
          Case{"19200,7E1", false, 0, 0, 0, 0}, Case{"19200,8X1", false, 0, 0, 0, 0},
          Case{"19200,8E3", false, 0, 0, 0, 0}, Case{"fast,8E1", false, 0, 0, 0, 0},
          Case{"19200,8E", false, 0, 0, 0, 0}, Case{"19200", false, 0, 0, 0, 0},
          Case{",8E1", false, 0, 0, 0, 0}}) {
        SerialSettings s;
        ASSERT_EQ(sim::ParseLineSpec(c.text, &s), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(s.baudRate, c.baud) << c.text;
        EXPECT_EQ(s.parityCode, c.parity) << c.text;
        EXPECT_EQ(s.stopBitsCode, c.stop) << c.text;
        EXPECT_EQ(CharacterBits(s), c.bits) << c.text;
    }
}

TEST(SimLine, AModuleSetToALineAnswersOnlyAPortSetToTheSame) {
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--line", "38400,8O1"}, &error)) << error;
    struct Case {
        SerialSettings line;
        bool answered;
    };
    for (const Case& c : {Case{Line(19200, 1), false}, Case{Line(38400, 0), false},
                          Case{Line(38400, 2), false}, Case{Line(38400, 1, 2), false},
                          Case{Line(38400, 1), true}, Case{Line(57600, 1), false}}) {
        const auto got = Exchange(sim.DevicePath(), c.line, kIdentityRead, 150);
        EXPECT_EQ(got.bytes.size(), c.answered ? kIdentityReplyBytes : 0u)
            << c.line.baudRate << " parity " << int(c.line.parityCode) << " stop "
            << int(c.line.stopBitsCode);
    }
    // Requests it could not make out are not in its record.
    EXPECT_EQ(sim.ReadRecord().size(), 1u);
}

TEST(SimLine, EvenParityAndNoParityAreToldApartOnAPty) {
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--line", "19200,8N1"}, &error)) << error;
    EXPECT_TRUE(Exchange(sim.DevicePath(), Line(19200, 2), kIdentityRead, 150).bytes.empty());
    EXPECT_EQ(Exchange(sim.DevicePath(), Line(19200, 0), kIdentityRead, 150).bytes.size(),
              kIdentityReplyBytes);
}

TEST(SimLine, APacedReplyTakesAtLeastItsWireTime) {
    SimulatorProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start({"--pace"}, &error)) << error;
    // 21 bytes of 11 bits at 9600 bit/s: 24 ms; unpaced a pty delivers them
    // in well under a millisecond.
    const auto got = Exchange(sim.DevicePath(), Line(9600, 2), kIdentityRead, 100);
    ASSERT_EQ(got.bytes.size(), kIdentityReplyBytes);
    EXPECT_TRUE(sim::CrcMatches(got.bytes.data(), got.bytes.size()));
    EXPECT_GE(got.seconds, kIdentityReplyBytes * 11 / 9600.0);
}

}  // namespace
}  // namespace tarvo::test
