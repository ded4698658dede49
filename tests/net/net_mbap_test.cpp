// Modbus TCP frames to and from the RTU frames the master builds and checks.
#include <gtest/gtest.h>

#include "modbus/HexBytes.h"
#include "net/MbapCodec.h"

namespace tarvo {
namespace {

using test::Hex;
using test::WithCrc;

TEST(Mbap, ARequestLosesItsCrcAndCarriesTheAddressAsUnitId) {
    const std::vector<uint8_t> rtu = WithCrc("07 67 04 10 00 02");
    EXPECT_EQ(RtuToMbap(rtu.data(), rtu.size(), 0x1234),
              Hex("12 34 00 00 00 06 07 67 04 10 00 02"));
    EXPECT_TRUE(RtuToMbap(rtu.data(), 3, 1).empty());  // no PDU in it
}

TEST(Mbap, AReplyBecomesTheRtuFrameWithItsCrc) {
    const std::vector<uint8_t> frame = Hex("00 09 00 00 00 07 01 67 04 41 C8 00 00");
    size_t length = 0;
    ASSERT_EQ(ScanMbap(frame.data(), frame.size(), &length), MbapScan::Complete);
    EXPECT_EQ(length, frame.size());
    EXPECT_EQ(MbapTransactionId(frame.data()), 9);
    EXPECT_EQ(MbapToRtu(frame.data(), length), WithCrc("01 67 04 41 C8 00 00"));
    // An exception of the gateway: no path (0x0A).
    const std::vector<uint8_t> exception = Hex("00 0A 00 00 00 03 01 E7 0A");
    EXPECT_EQ(MbapToRtu(exception.data(), exception.size()), WithCrc("01 E7 0A"));
}

TEST(Mbap, AFrameIsWholeOnlyWhenItsLengthFieldIsMet) {
    const std::vector<uint8_t> two = Hex("00 01 00 00 00 03 01 83 02  00 02 00 00 00 03 01");
    size_t length = 0;
    for (size_t have = 0; have < 9; ++have)
        EXPECT_EQ(ScanMbap(two.data(), have, &length), MbapScan::NeedMore) << have;
    ASSERT_EQ(ScanMbap(two.data(), two.size(), &length), MbapScan::Complete);
    EXPECT_EQ(length, 9u);  // the second frame is not part of the first
    EXPECT_EQ(ScanMbap(two.data() + 9, two.size() - 9, &length), MbapScan::NeedMore);
}

TEST(Mbap, AHeaderThatCannotBeIsRefusedAtOnce) {
    for (const char* header : {"00 01 00 01 00 06",  // protocol id not Modbus
                               "00 01 00 00 00 01",  // no function code
                               "00 01 00 00 00 FF",  // longer than any PDU
                               "00 01 12 34"}) {
        const std::vector<uint8_t> bytes = Hex(header);
        size_t length = 0;
        EXPECT_EQ(ScanMbap(bytes.data(), bytes.size(), &length), MbapScan::Bad) << header;
    }
}

}  // namespace
}  // namespace tarvo
