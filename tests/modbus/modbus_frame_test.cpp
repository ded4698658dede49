// The frame engine alone: CRC, byte order, request building, frame check and
// reply interpretation, on the example frames of the module's protocol.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "HexBytes.h"
#include "modbus/Modbus.h"

namespace tarvo::test {
namespace {

// The engine with the line cut off: requests are recorded, replies are fed in.
class FrameProbe : public TMODBUS {
  public:
    // There is no port and both buffers hold 256 bytes; the role is forced to master so that
    // requests can be built.
    FrameProbe() : TMODBUS(nullptr, 256, 256) { role_ = kRoleMaster; }
    // Counting sends instead of transmitting lets tests check whether BuildRequest got as far as
    // its send step.
    int32_t SendRequest() override {
        ++sends;
        return 0;
    }
    int32_t ReceiveReply() override { return 0; }

    std::vector<uint8_t> Request() const { return {TxFrame(), TxFrame() + RequestLength()}; }
    // CheckFrame gets exactly the fed length, so each test sees its classification code for that
    // many bytes.
    int32_t Feed(const std::vector<uint8_t>& reply) {
        std::memcpy(rxFrame_.data(), reply.data(), reply.size());
        return CheckFrame(static_cast<int32_t>(reply.size()));
    }
    // PrepareExchange comes first; calling BuildRequest again without it is refused while the
    // engine is not idle.
    int32_t Build(uint8_t slave, int32_t function, uint16_t start, uint16_t count) {
        PrepareExchange(slave, nullptr);
        return BuildRequest(function, start, count);
    }
    // Offset 7 is where a write request's data starts, after slave, function, two start bytes, two
    // count bytes and the byte count. Floats go in in host order and the built frame carries them
    // big-endian, e.g. 17.0f becomes 41 88 00 00.
    void PlaceFloats(std::initializer_list<float> values) {
        std::memcpy(TxFrameData() + 7, values.begin(), values.size() * sizeof(float));
    }
    int sends = 0;
};

// Plain bit-by-bit CRC-16/MODBUS, to check the nibble table against.
uint16_t BitwiseCrc(const std::vector<uint8_t>& data) {
    // Reflected polynomial 0xA001, starting at 0xFFFF, with no final XOR.
    uint16_t crc = 0xFFFF;
    for (uint8_t b : data) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

TEST(ModbusCrc, MatchesKnownVectorsAndBitwiseDefinition) {
    const std::string check = "123456789";
    // 0x4B37 is the standard CRC-16/MODBUS check value for "123456789".
    EXPECT_EQ(ModbusCrc16(0xFFFF, reinterpret_cast<const uint8_t*>(check.data()), 9), 0x4B37);
    // The CRC is appended low byte first: 0x0A84 goes out as 84 0A.
    EXPECT_EQ(WithCrc("01 03 00 00 00 01"), Hex("01 03 00 00 00 01 84 0A"));
    // Empty input leaves the starting value unchanged.
    EXPECT_EQ(ModbusCrc16(0xFFFF, nullptr, 0), 0xFFFF);

    // The fixed seed makes the lengths 1, 14, …, 287 and their data the same on every run.
    std::mt19937 rng(7);
    for (int len = 1; len < 300; len += 13) {
        std::vector<uint8_t> data(len);
        for (auto& b : data) b = static_cast<uint8_t>(rng());
        EXPECT_EQ(ModbusCrc16(0xFFFF, data.data(), data.size()), BitwiseCrc(data)) << len;
    }
}

TEST(ByteOrder, SwapsEveryGroupInPlace) {
    std::vector<uint8_t> four = Hex("41 00 00 00 3F C0 00 00");
    // Each 4-byte group is reversed, so 41 00 00 00 reads as 8.0f on a little-endian host.
    SwapBytes32(four.data(), 2);
    float values[2];
    std::memcpy(values, four.data(), sizeof values);
    EXPECT_EQ(values[0], 8.0f);
    EXPECT_EQ(values[1], 1.5f);

    std::vector<uint8_t> two = Hex("12 34 56 78 9A");
    // A count of 2 swaps two pairs, so only the first four bytes change.
    SwapBytes16(two.data(), 2);
    EXPECT_EQ(two, Hex("34 12 78 56 9A"));  // the odd byte stays
}

struct BuildCase {
    const char* name;
    uint8_t slave;
    int32_t function;
    uint16_t start, count;
    std::vector<float> data;
    std::vector<uint8_t> request;  // empty: only the length is checked
    // length is the request length that Build returns; expectedReply is the full reply length the
    // engine then waits for.
    int32_t length;
    int32_t expectedReply;
};

void PrintTo(const BuildCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildRequestTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildRequestTest, BuildsFrameAndSendsIt) {
    const BuildCase& c = GetParam();
    FrameProbe e;
    // Write functions take their values from the data area, so the data is placed there before
    // building.
    if (!c.data.empty())
        std::memcpy(e.TxFrameData() + 7, c.data.data(), c.data.size() * sizeof(float));
    ASSERT_EQ(e.Build(c.slave, c.function, c.start, c.count), c.length);
    if (!c.request.empty()) {
        EXPECT_EQ(e.Request(), c.request);
    }
    const std::vector<uint8_t> sent = e.Request();
    // The CRC is recomputed over everything but the last two bytes and compared with them read low
    // byte first.
    const uint16_t crc = ModbusCrc16(0xFFFF, sent.data(), sent.size() - 2);
    EXPECT_EQ(sent[sent.size() - 2] | sent.back() << 8, crc);
    EXPECT_EQ(e.ExpectedLength(), c.expectedReply);
    EXPECT_EQ(e.State(), kStateRequestBuilt);
    EXPECT_EQ(e.sends, 1);
}

// Expected reply lengths are 5 bytes plus data. Reading 2 registers gives 4+5 = 9, reading 20
// input registers gives 40+5 = 45, and 10 coils pack into 2 bytes, so 7. Writing 10 coils sends 7
// header bytes, 2 data bytes and the CRC: 11. For function 5, a count of 1 encodes FF 00 and 0
// encodes 00 00. Function 100 accepts an odd start and count, and broadcast slave 0 still expects
// an 8-byte echo.
INSTANTIATE_TEST_SUITE_P(
    Frames, BuildRequestTest,
    ::testing::Values(
        BuildCase{"ReadParam9752", 1, 103, 9752, 2, {}, Hex("01 67 26 18 00 02 3E 8C"), 8, 9},
        BuildCase{"WriteParam17",
                  1,
                  102,
                  17920,
                  2,
                  {17.0f},
                  Hex("01 66 46 00 00 02 04 41 88 00 00 9F EE"),
                  13,
                  8},
        BuildCase{"ReadInputs20", 1, 4, 0, 20, {}, WithCrc("01 04 00 00 00 14"), 8, 45},
        BuildCase{"CoilOn", 1, 5, 10, 1, {}, WithCrc("01 05 00 0A FF 00"), 8, 8},
        BuildCase{"CoilOff", 1, 5, 10, 0, {}, WithCrc("01 05 00 0A 00 00"), 8, 8},
        BuildCase{"ReadCoils10", 1, 1, 0, 10, {}, WithCrc("01 01 00 00 00 0A"), 8, 7},
        BuildCase{"WriteCoils10", 1, 15, 0, 10, {}, {}, 11, 8},
        BuildCase{"WriteTwoFloats",
                  9,
                  16,
                  4,
                  4,
                  {1.5f, -2.0f},
                  WithCrc("09 10 00 04 00 04 08 3F C0 00 00 C0 00 00 00"),
                  17,
                  8},
        BuildCase{"UserWordsOddStart", 1, 100, 1, 3, {}, WithCrc("01 64 00 01 00 03"), 8, 11},
        BuildCase{"Broadcast", 0, 102, 0, 2, {0.0f}, {}, 13, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildRequest, RefusesWithoutSending) {
    struct Refusal {
        int32_t function;
        uint16_t start, count;
        int32_t code;
    };
    // -2 covers an odd start or odd count for 32-bit functions, function 4 with one register and
    // function 7. -4 covers counts whose frame would pass 256 bytes.
    const Refusal refusals[] = {
        {103, 9753, 2, -2}, {16, 0, 3, -2},   {4, 0, 1, -2},     {7, 0, 2, -2},
        {103, 0, 126, -4},  {16, 0, 124, -4}, {100, 0, 126, -4},
    };
    for (const Refusal& r : refusals) {
        FrameProbe e;
        EXPECT_EQ(e.Build(1, r.function, r.start, r.count), r.code) << r.function;
        EXPECT_EQ(e.sends, 0);
        EXPECT_EQ(e.State(), kStateIdle) << "a refused request leaves the engine usable";
    }
    FrameProbe busy;
    ASSERT_EQ(busy.Build(1, 103, 0, 2), 8);
    const std::vector<uint8_t> before = busy.Request();
    // The second build, made without PrepareExchange, is refused and leaves the built frame
    // untouched.
    EXPECT_EQ(busy.BuildRequest(103, 2, 2), -1) << "state is not idle";
    EXPECT_EQ(busy.Request(), before);
}

TEST(BuildRequest, LimitsFollowTheBufferCapacity) {
    FrameProbe e;
    EXPECT_EQ(e.Build(1, 103, 0, 124), 8) << "125 registers is the largest 32-bit read";
    // 124 registers are 248 data bytes plus 5, which is 253; 126 registers would come to 257 and
    // be refused.
    EXPECT_EQ(e.ExpectedLength(), 253);
    FrameProbe w;
    // 122 registers are 244 data bytes plus 9 bytes of header and CRC, 253 in all; 124 would need
    // 257.
    EXPECT_EQ(w.Build(1, 102, 0, 122), 253);
}

struct CheckCase {
    const char* name;
    std::vector<uint8_t> reply;
    int32_t check;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckFrameTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckFrameTest, ClassifiesReply) {
    FrameProbe e;
    ASSERT_EQ(e.Build(1, 103, 9752, 2), 8);
    EXPECT_EQ(e.Feed(GetParam().reply), GetParam().check);
}

// SixDataBytes passes the check because its byte count agrees with its length, even though the
// request asked for 4. Only ParseReply refuses it. Function 100 replies pass whatever their byte
// count.
INSTANTIATE_TEST_SUITE_P(
    Frames, CheckFrameTest,
    ::testing::Values(CheckCase{"Good", Hex("01 67 04 41 00 00 00 E6 2B"), 1},
                      CheckCase{"CrcSwapped", Hex("01 67 04 41 00 00 00 2B E6"), -10},
                      CheckCase{"ThreeBytes", Hex("01 67 04"), -170},
                      CheckCase{"OtherSlave", WithCrc("02 67 04 41 00 00 00"), -140},
                      CheckCase{"ByteCountDisagrees", WithCrc("01 67 06 41 00 00 00"), -1},
                      CheckCase{"SixDataBytes", WithCrc("01 67 06 41 00 00 00 00 00"), 1},
                      CheckCase{"EchoTooLong", WithCrc("01 66 46 00 00 02 00"), -1},
                      CheckCase{"Exception", Hex("01 E7 02 EA 31"), 1},
                      CheckCase{"UserCodeNoRule", WithCrc("01 64 02 00"), 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    int32_t function;
    uint16_t start, count;
    std::vector<uint8_t> reply;
    int32_t result;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseReplyTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseReplyTest, InterpretsAgainstRequest) {
    const ParseCase& c = GetParam();
    FrameProbe e;
    ASSERT_GT(e.Build(1, c.function, c.start, c.count), 0);
    ASSERT_EQ(e.Feed(c.reply), 1);
    EXPECT_EQ(e.ParseReply(), c.result);
    EXPECT_EQ(e.State(), kStateInterpreted);
    // For every nonzero result the test expects ExceptionCode to equal the reply's third byte.
    if (c.result != 0) {
        EXPECT_EQ(e.ExceptionCode(), c.reply[2]);
    }
}

// A correct echo or data reply gives 0, and an exception reply gives its own code (2, 42). An echo
// with another start or count, a zero exception code or a byte count that does not fit the request
// gives 14, and a reply to another function gives 11.
INSTANTIATE_TEST_SUITE_P(
    Frames, ParseReplyTest,
    ::testing::Values(
        ParseCase{"WriteEchoed", 102, 17920, 2, Hex("01 66 46 00 00 02 9D 4B"), 0},
        ParseCase{"WriteEchoesOtherStart", 102, 17920, 2, WithCrc("01 66 46 02 00 02"), 14},
        ParseCase{"WriteEchoesOtherCount", 16, 0, 2, WithCrc("01 10 00 00 00 04"), 14},
        ParseCase{"ExceptionTwo", 103, 9752, 2, Hex("01 E7 02 EA 31"), 2},
        ParseCase{"ExceptionPassedThrough", 103, 9752, 2, WithCrc("01 E7 2A"), 42},
        ParseCase{"ExceptionWithoutCode", 103, 9752, 2, WithCrc("01 E7 00"), 14},
        ParseCase{"ByteCountSixForTwoRegisters", 103, 9752, 2,
                  WithCrc("01 67 06 41 00 00 00 00 00"), 14},
        ParseCase{"OtherFunction", 102, 0, 2, WithCrc("01 65 00 00 00 02"), 11},
        ParseCase{"CoilBytes", 1, 0, 10, WithCrc("01 01 02 FF 03"), 0},
        ParseCase{"CoilBytesShort", 1, 0, 10, WithCrc("01 01 01 FF"), 14},
        ParseCase{"CoilEcho", 5, 10, 1, WithCrc("01 05 00 0A FF 00"), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseReply, HandsReadValuesOverInHostOrder) {
    FrameProbe e;
    ASSERT_EQ(e.Build(1, 103, 9752, 2), 8);
    ASSERT_EQ(e.Feed(Hex("01 67 04 41 00 00 00 E6 2B")), 1);
    ASSERT_EQ(e.ParseReply(), 0);
    EXPECT_EQ(e.ReplyByteCount(), 4);
    ASSERT_NE(e.ReplyData(), nullptr);
    float value;
    std::memcpy(&value, e.ReplyData(), sizeof value);
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(e.StartRegister(), 9752);
    EXPECT_EQ(e.RegisterCount(), 2);

    FrameProbe words;
    // Function 104 swaps 16-bit words, unlike the 32-bit groups of function 103, so 12 34 AB CD
    // arrives in host order as 0x1234 and 0xABCD.
    ASSERT_EQ(words.Build(1, 104, 0, 2), 8);
    ASSERT_EQ(words.Feed(WithCrc("01 68 04 12 34 AB CD")), 1);
    ASSERT_EQ(words.ParseReply(), 0);
    uint16_t regs[2];
    std::memcpy(regs, words.ReplyData(), sizeof regs);
    EXPECT_EQ(regs[0], 0x1234);
    EXPECT_EQ(regs[1], 0xABCD);
}

TEST(ParseReply, ExceptionLeavesNoReplyData) {
    FrameProbe e;
    ASSERT_EQ(e.Build(1, 103, 9752, 2), 8);
    ASSERT_EQ(e.Feed(Hex("01 E7 02 EA 31")), 1);
    EXPECT_EQ(e.ParseReply(), 2);
    // An exception reply leaves no data pointer and a byte count of zero, so callers cannot read
    // stale values.
    EXPECT_EQ(e.ReplyData(), nullptr);
    EXPECT_EQ(e.ReplyByteCount(), 0);
}

}  // namespace
}  // namespace tarvo::test
