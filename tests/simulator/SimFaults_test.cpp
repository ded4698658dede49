// Fault injection, the request record and the command line, through the
// responder that turns a received frame into the bytes sent back.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "SimModuleHarness.h"
#include "SimOptions.h"
#include "SlaveCrc.h"
#include "SlaveResponder.h"

namespace tarvo::sim {
namespace {

class ResponderTest : public ::testing::Test {
  protected:
    // Every frame is sent with the time argument 1.0; with no recorder attached, no test here
    // reads that value back.
    SlaveAnswer Send(const std::vector<uint8_t>& frame) { return responder.OnFrame(frame, 1.0); }
    bool Valid(const std::vector<uint8_t>& reply) { return CrcMatches(reply.data(), reply.size()); }

    SimulatedModule module{ModuleConfig{}};
    FaultInjector faults;
    // No recorder is attached. Each test gets a fresh fixture, so the fault counters start from
    // zero.
    SlaveResponder responder{&module, &faults, nullptr};
};

TEST_F(ResponderTest, AnswersAGoodFrameAndIgnoresABrokenOne) {
    EXPECT_TRUE(Valid(Send(kReadChans).bytes));
    std::vector<uint8_t> broken = kReadChans;
    // Flipping one bit in the start-address field breaks the CRC. The responder then sends nothing
    // at all rather than an exception reply.
    broken[3] ^= 1;
    EXPECT_TRUE(Send(broken).bytes.empty());
}

TEST_F(ResponderTest, SpoilsTheCrcOfEveryNthReply) {
    faults.SetOptions({.badCrcEvery = 3});
    // With badCrcEvery 3, counting replies from 1, the 3rd and 6th come out with a spoiled CRC and
    // the rest stay valid.
    const bool expected[] = {true, true, false, true, true, false};
    for (bool valid : expected) EXPECT_EQ(Valid(Send(kReadChans).bytes), valid);
}

TEST_F(ResponderTest, FallsSilentAfterNReplies) {
    // silentAfter 2 lets exactly two replies through; every request after that gets an empty
    // answer.
    faults.SetOptions({.silentAfter = 2});
    EXPECT_FALSE(Send(kReadChans).bytes.empty());
    EXPECT_FALSE(Send(kReadChans).bytes.empty());
    EXPECT_TRUE(Send(kReadChans).bytes.empty());
}

TEST_F(ResponderTest, NeverAnswersWithNoAnswer) {
    faults.SetOptions({.noAnswer = true});
    EXPECT_TRUE(Send(kReadChans).bytes.empty());
}

TEST_F(ResponderTest, PutsNoiseInFrontAndDelaysWhenAsked) {
    // The delay is not slept here; it is only carried back in the answer's delayMs for the caller
    // to apply.
    faults.SetOptions({.delayMs = 250, .strayByte = true});
    const SlaveAnswer answer = Send(kReadChans);
    ASSERT_GT(answer.bytes.size(), 1u);
    EXPECT_EQ(answer.bytes[0], kStrayByte);
    // The CRC is checked over every byte after the first, so the stray byte sits in front of an
    // otherwise intact frame.
    EXPECT_TRUE(Valid({answer.bytes.begin() + 1, answer.bytes.end()}));
    EXPECT_EQ(answer.delayMs, 250);
}

TEST_F(ResponderTest, RefusesRequestsTouchingTheChosenRegisterBeforeTheyTakeEffect) {
    // The write covers registers 17920 and 17921 (start 0x4600, count 2), so it touches 17921 and
    // is refused with code 6.
    faults.SetOptions({.exceptionRegister = 17921, .exceptionCode = 6});
    // Write 2.0 to registers 17920-17921: covers 17921.
    const auto write = Frame({0x01, 0x66, 0x46, 0x00, 0x00, 0x02, 0x04, 0x40, 0x00, 0x00, 0x00});
    // 0xE6 is the write function 0x66 with its high bit set, the exception form of the reply.
    EXPECT_EQ(Send(write).bytes, Frame({0x01, 0xE6, 0x06}));
    // The register is still 0, so the refusal came before the write took effect.
    EXPECT_EQ(module.CalibrationRegister(), 0);
    // kReadChans reads from 16366, outside the chosen register, so it is still answered normally.
    EXPECT_TRUE(Valid(Send(kReadChans).bytes));
}

TEST_F(ResponderTest, RefusesOnlyTheChosenWindowOfRequestsTouchingTheRegister) {
    // Skip 1, then refuse 2: the first read passes, the next two are refused,
    // later ones pass again. Requests to other registers do not count.
    faults.SetOptions(
        {.exceptionRegister = 16366, .exceptionCode = 2, .exceptionSkip = 1, .exceptionTimes = 2});
    // This reads two registers from 9752 (0x2618), which do not cover 16366, so it never advances
    // the skip or refuse counts.
    const auto other = Frame({0x01, 0x67, 0x26, 0x18, 0x00, 0x02});
    const bool refused[] = {false, true, true, false, false};
    for (bool expected : refused) {
        EXPECT_TRUE(Valid(Send(other).bytes));
        const auto reply = Send(kReadChans).bytes;
        ASSERT_GE(reply.size(), 2u);
        // 0xE7 is the read function 0x67 with its high bit set, the exception form of the reply.
        EXPECT_EQ(reply[1] == 0xE7, expected);
    }
}

TEST(SimRecord, WritesOneJsonObjectPerRequest) {
    // count is in registers, so a count of 4 in the write below carries 8 data bytes, two 4-byte
    // values.
    SlaveRequest read{1, 103, 9752, 2, {}};
    EXPECT_EQ(RequestRecorder::Line(read, 1.5),
              R"({"t":1.500000,"addr":1,"fn":103,"start":9752,"count":2})");
    SlaveRequest write{1, 102, 0, 4, {0x45, 0x03, 0x50, 0x00, 0x7F, 0xC0, 0x00, 0x00}};
    // "value" repeats the first decoded value. The second value is not a finite number and is
    // written as null.
    EXPECT_EQ(RequestRecorder::Line(write, 0.0),
              R"({"t":0.000000,"addr":1,"fn":102,"start":0,"count":4,"value":2101,)"
              R"("values":[2101,null]})");
}

TEST(SimRecord, RecordsRequestsForThisModuleEvenWhenItStaysSilent) {
    const std::string path = ::testing::TempDir() + "sim_record.jsonl";
    {
        // The inner block ends the lifetime of the recorder and responder before the file is read
        // back.
        RequestRecorder recorder;
        ASSERT_TRUE(recorder.Open(path, nullptr));
        SimulatedModule module{ModuleConfig{}};
        FaultInjector faults({.noAnswer = true});
        SlaveResponder responder(&module, &faults, &recorder);
        responder.OnFrame(kReadChans, 2.0);
        // This frame goes to address 2 while the module answers at 1, so it leaves no line in the
        // record.
        responder.OnFrame(Frame({0x02, 0x67, 0x3F, 0xEE, 0x00, 0x02}), 2.5);  // other slave
    }
    std::ifstream in(path);
    std::string line, all;
    while (std::getline(in, line)) all += line + "\n";
    // Only the address-1 read is recorded, even though noAnswer kept the module silent.
    EXPECT_EQ(all, "{\"t\":2.000000,\"addr\":1,\"fn\":103,\"start\":16366,\"count\":2}\n");
    std::remove(path.c_str());
}

TEST(SimCommandLine, ParsesModuleFaultAndPortOptions) {
    const char* argv[] = {
        "tarvo-sim", "--port=120",  "--firmware",  "134",    "--channels",        "6",
        "--off",     "2,8",         "--exception", "9752:4", "--bad-crc-every=5", "--stray-byte",
        "--record",  "/tmp/r.jsonl"};
    SimOptions o;
    std::string error;
    // Options are accepted both as "--opt=value" and as "--opt value"; "--off" takes a comma list,
    // and "--exception" takes register:code.
    ASSERT_TRUE(ParseOptions(std::size(argv), argv, &o, &error)) << error;
    EXPECT_EQ(o.portNumber, 120);
    EXPECT_EQ(o.module.firmwareVersion, 134);
    EXPECT_EQ(o.module.channelCount, 6);
    EXPECT_EQ(o.module.channels.off, (std::set<int>{2, 8}));
    EXPECT_EQ(o.faults.exceptionRegister, 9752);
    EXPECT_EQ(o.faults.exceptionCode, 4);
    EXPECT_EQ(o.faults.badCrcEvery, 5);
    EXPECT_TRUE(o.faults.strayByte);
    EXPECT_EQ(o.recordPath, "/tmp/r.jsonl");
    // With no "--exception-times" given, the count stays at -1.
    EXPECT_EQ(o.faults.exceptionTimes, -1);

    const char* window[] = {"tarvo-sim", "--exception-skip", "34", "--exception-times=1"};
    // The same SimOptions is parsed again, so only the window fields are checked against the new
    // values.
    ASSERT_TRUE(ParseOptions(std::size(window), window, &o, &error)) << error;
    EXPECT_EQ(o.faults.exceptionSkip, 34);
    EXPECT_EQ(o.faults.exceptionTimes, 1);

    SimOptions tcp;
    // With no arguments, TCP is off (-1) and the bind address is the IPv4 loopback.
    EXPECT_EQ(tcp.tcpPort, -1);
    EXPECT_EQ(tcp.bindAddress, "127.0.0.1");
    const char* network[] = {"tarvo-sim", "--tcp", "4001", "--modbus-tcp", "--bind", "::1"};
    ASSERT_TRUE(ParseOptions(std::size(network), network, &tcp, &error)) << error;
    EXPECT_EQ(tcp.tcpPort, 4001);
    EXPECT_TRUE(tcp.modbusTcp);
    EXPECT_EQ(tcp.bindAddress, "::1");
}

TEST(SimCommandLine, RefusesBadInputWithAMessage) {
    // One character over what "--identity" accepts, so that case must be refused.
    const std::string longText(65, 'x');
    // Each case must fail on its own: an unknown option, a missing value, port 0, a non-number, an
    // empty list item, an exception without a code, an overlong identity, "--modbus-tcp" without
    // "--tcp", TCP ports out of range, and an empty bind address.
    const std::vector<std::vector<const char*>> cases = {
        {"tarvo-sim", "--frobnicate"},
        {"tarvo-sim", "--port"},
        {"tarvo-sim", "--port", "0"},
        {"tarvo-sim", "--address", "abc"},
        {"tarvo-sim", "--off", "1,,x"},
        {"tarvo-sim", "--exception", "12"},
        {"tarvo-sim", "--identity", longText.c_str()},
        {"tarvo-sim", "--modbus-tcp"},
        {"tarvo-sim", "--tcp", "65536"},
        {"tarvo-sim", "--tcp", "-1"},
        {"tarvo-sim", "--tcp", "0", "--bind", ""},
    };
    for (const auto& argv : cases) {
        SimOptions o;
        std::string error;
        EXPECT_FALSE(ParseOptions(static_cast<int>(argv.size()), argv.data(), &o, &error))
            << argv[1];
        EXPECT_FALSE(error.empty()) << argv[1];
    }
}

}  // namespace
}  // namespace tarvo::sim
