// tarvo-sim serving a line of several modules, met through its pty (or its
// TCP port) by a raw port and by our master as the tool has it: modules at
// their addresses and nowhere else, values that tell their sender, changes
// made while it runs, two modules at one address, a module following its
// own address and line rows, and another master on the line.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "LineRows.h"
#include "ParameterStore.h"
#include "SimPortExchange.h"
#include "SimulatedLine.h"
#include "SlaveCrc.h"
#include "module/Identity.h"
#include "module/LineMaster.h"
#include "net/TcpLinkPort.h"
#include "paramdb/ParamDb.h"
#include "serial/PosixSerialPort.h"
#include "support/SimulatorProcess.h"

namespace tarvo::test {
namespace {

struct Caller : ICaller {};

// Returns `s` as `sim::ParseLineSpec` left it, so a malformed spec gives a non-fatal test failure
// plus whatever the parser wrote, rather than stopping the test.
SerialSettings Settings(const char* text) {
    SerialSettings s;
    EXPECT_TRUE(sim::ParseLineSpec(text, &s)) << text;
    return s;
}

// `body` is taken by value, so the caller's vector keeps no CRC; the result is a frame ready to
// put on the wire.
std::vector<uint8_t> WithCrc(std::vector<uint8_t> body) {
    sim::AppendCrc(&body);
    return body;
}

// Function 0x67, start 0x5F00 (24320), count 8: the first identity block, whose reply is 3 header
// bytes, 16 text bytes and 2 CRC bytes, 21 in all.
std::vector<uint8_t> IdentityRead(uint8_t address) {
    return WithCrc({address, 0x67, 0x5F, 0x00, 0x00, 0x08});
}

// Function 4 from register 0, count 0x14 (20 registers): ten floats, that is eight channels plus
// the two cold junctions.
std::vector<uint8_t> ValuesRead(uint8_t address) {
    return WithCrc({address, 0x04, 0x00, 0x00, 0x00, 0x14});
}

// Sends `frames` at once on the simulator's pty at `line` ("19200,8E1").
Heard Exchange(const std::string& device, const char* line,
               const std::vector<std::vector<uint8_t>>& frames, int quietMs, int listenMs = 0) {
    // All frames go out back to back as one burst, so the simulator must cut them apart itself,
    // and the replies come back in one stream.
    std::vector<uint8_t> burst;
    for (const auto& frame : frames) burst.insert(burst.end(), frame.begin(), frame.end());
    return ExchangeOnPort(device, Settings(line), burst, quietMs, listenMs);
}

// A stream of whole frames cut apart by their CRCs: an 8-byte request, or a
// reply whose length its byte count (or exception code) tells. Bytes that
// start no frame with a good CRC come out one by one as {byte}.
std::vector<std::vector<uint8_t>> CutFrames(const std::vector<uint8_t>& stream) {
    // Each position tries three lengths in turn: 8 for a request, 5 for an exception reply, and
    // byte count plus 5 for a normal reply. For example, an identity reply has 16 at offset 2, so
    // it is cut at 21. With fewer than 3 bytes left, the third candidate is 0, which `candidate >=
    // 5` rejects.
    std::vector<std::vector<uint8_t>> frames;
    size_t at = 0;
    while (at < stream.size()) {
        const size_t left = stream.size() - at;
        // Stays 1 when no candidate passes its CRC, so a stray or garbled byte becomes its own
        // one-byte frame and shows up in the count.
        size_t length = 1;
        for (size_t candidate : {size_t(8), size_t(5), left >= 3 ? size_t(stream[at + 2]) + 5 : 0})
            if (candidate >= 5 && candidate <= left && sim::CrcMatches(&stream[at], candidate)) {
                length = candidate;
                break;
            }
        frames.emplace_back(stream.begin() + at, stream.begin() + at + length);
        at += length;
    }
    return frames;
}

std::string TextOf(const std::vector<uint8_t>& reply) {
    // Drops the address, function and byte-count bytes in front and the two CRC bytes behind, so
    // `reply` must hold at least 5 bytes.
    std::string text(reply.begin() + 3, reply.end() - 2);
    // Cuts at the first NUL, since a short identity is padded out to the block's length.
    return text.substr(0, text.find('\0'));
}

// For example, Identity(136, 2, 2) is "KVT742-136 A2 #2". The number counts modules in the order
// the simulator got them, so a replaced or added module takes the next number, not its old one.
std::string Identity(int firmware, int address, int number) {
    return "KVT742-" + std::to_string(firmware) + " A" + std::to_string(address) + " #" +
           std::to_string(number);
}

// The value of the communication row `rowName` that sets `line`.
float RowValueFor(const char* rowName, const char* line) {
    // Builds a store, has `sim::RowsFor` list every communication row with the value that sets
    // `line`, and picks the row whose address matches the named row. NaN comes back when none
    // matches.
    const sim::ParameterStore store(136);
    std::vector<std::pair<int32_t, float>> rows;
    std::string error;
    EXPECT_TRUE(sim::RowsFor(store, 1, Settings(line), &rows, &error)) << error;
    for (const auto& [address, value] : rows)
        if (address == store.FindByNameEnd(rowName)->row->address) return value;
    return NAN;
}

uint16_t RegisterOf(const char* rowName) {
    // Doubled because each float row spans two 16-bit registers.
    return uint16_t(2 * sim::ParameterStore(136).FindByNameEnd(rowName)->row->address);
}

// `port` is declared before `master`, so the master is built with a port that already exists.
// `Open` may replace both.
class SimLineOfModules : public ::testing::Test {
  protected:
    void Start(const std::vector<std::string>& arguments) {
        std::string error;
        ASSERT_TRUE(sim.Start(arguments, &error)) << error;
    }

    // Our master on the simulator's pty at `format` ("19200,8E1"), or on its
    // TCP port through a gateway of `link`.
    void Open(const char* format = "19200,8E1", LinkKind link = LinkKind::Serial) {
        const SerialSettings s = Settings(format);
        BusLine line;
        line.port = sim.DevicePath();
        line.format.baudRate = s.baudRate;
        ParityFromPortCode(s.parityCode, &line.format.parity);
        // A nonzero stop-bits code means two stop bits.
        line.format.stopBits = s.stopBitsCode ? 2 : 1;
        line.timeoutMs = 150;
        // No retries, so one failed exchange gives its own result code, for example the CRC error
        // of a collision.
        line.retries = 0;
        line.link = link;
        line.host = "127.0.0.1";
        line.tcpPort = uint16_t(sim.TcpPort());
        // Over a TCP link, a new port and a master bound to it replace the serial pair, so every
        // later call in the test goes through the gateway.
        if (link != LinkKind::Serial) {
            port = std::make_unique<TcpLinkPort>();
            master = MakeModuleMaster(port.get(), nullptr, nullptr);
        }
        ASSERT_EQ(OpenBusLine(*master, line), 1) << master->LastPortError();
    }

    // The identity text at `address`; empty when it could not be read.
    std::string IdentityAt(uint8_t address, int32_t* firmware = nullptr) {
        // Zeroed so the text stays NUL-terminated when the module's identity is shorter than the
        // buffer.
        uint8_t text[kIdentitySize] = {};
        const int32_t version = IdentifyModule(*master, &caller, address, "KVT742", text);
        // `firmware` is set even on failure, when it holds 0 or a negative code.
        if (firmware) *firmware = version;
        return version > 0 ? std::string(reinterpret_cast<const char*>(text)) : "";
    }

    // The channel values and cold junctions at `address`.
    std::vector<float> ValuesAt(uint8_t address, int channels, int32_t* result) {
        // Room for the channel values plus the two cold junctions, NaN where nothing was read.
        std::vector<float> values(size_t(channels + 2), NAN);
        const float* got = master->ReadInputValues(&caller, address, result, uint8_t(channels + 2),
                                                   0, values.data());
        // A null return means the read failed; the caller then finds the reason in `result` and
        // gets an empty vector.
        return got ? std::vector<float>(got, got + channels + 2) : std::vector<float>{};
    }

    // 1 when written.
    int32_t Write(uint8_t address, uint16_t reg, float value) {
        return master->WriteParamValue(&caller, address, value, reg);
    }

    SimulatorProcess sim;
    std::unique_ptr<ISerialPort> port = std::make_unique<PosixSerialPort>();
    std::unique_ptr<TModbusMaster> master = MakeModuleMaster(port.get(), nullptr, nullptr);
    Caller caller;
};

// Address, firmware and channels of the eight modules of a test line.
struct Placed {
    // Kept in address order: the sweep's replies come back in that order, and each entry's index
    // plus one is its module number.
    int address, firmware, channels;
};
const Placed kEight[] = {{1, 136, 8},  {2, 134, 6},   {17, 136, 8},  {40, 135, 4},
                         {99, 136, 8}, {128, 134, 8}, {200, 136, 2}, {247, 136, 8}};

TEST_F(SimLineOfModules, EightModulesAnswerAtTheirAddressesOnlyWithValuesThatTellTheAddress) {
    std::vector<std::string> args;
    // Each module is given as one argument, for example "--module 40,firmware=135,channels=4".
    for (const Placed& p : kEight)
        args.insert(args.end(), {"--module", std::to_string(p.address) +
                                                 ",firmware=" + std::to_string(p.firmware) +
                                                 ",channels=" + std::to_string(p.channels)});
    Start(args);

    // Every address asked at once: exactly the eight answer, cleanly.
    std::vector<std::vector<uint8_t>> sweep;
    // One identity read for every address from 1 to 247, all sent in a single burst.
    for (int address = 1; address <= 247; ++address)
        sweep.push_back(IdentityRead(uint8_t(address)));
    const auto replies = CutFrames(Exchange(sim.DevicePath(), "19200,8E1", sweep, 300).bytes);
    // A garbled or colliding reply would add one-byte frames, so the exact count shows that the
    // eight answered cleanly.
    ASSERT_EQ(replies.size(), std::size(kEight));
    for (size_t i = 0; i < replies.size(); ++i) {
        const Placed& p = kEight[i];
        EXPECT_EQ(replies[i][0], p.address);
        // Only the first block's 16 text bytes are in a reply. For example, "KVT742-136 A247 #8"
        // has 18 characters and is compared as "KVT742-136 A247 ".
        EXPECT_EQ(TextOf(replies[i]), Identity(p.firmware, p.address, int(i) + 1).substr(0, 16));
    }
    const auto record = sim.ReadRecord();
    // Every request is recorded, answered or not; `modules` lists the modules that took it, which
    // here is one or none.
    ASSERT_EQ(record.size(), 247u);
    for (const RecordedRequest& r : record) {
        const bool placed = std::any_of(std::begin(kEight), std::end(kEight),
                                        [&](const Placed& p) { return p.address == r.addr; });
        EXPECT_EQ(r.modules.size(), placed ? 1u : 0u) << r.addr;
        EXPECT_EQ(r.line, "19200,8E1");
    }

    // Our master identifies each, and each value it reads came from there.
    Open();
    for (size_t i = 0; i < std::size(kEight); ++i) {
        const Placed& p = kEight[i];
        int32_t firmware = 0;
        EXPECT_EQ(IdentityAt(uint8_t(p.address), &firmware),
                  Identity(p.firmware, p.address, int(i) + 1));
        EXPECT_EQ(firmware, p.firmware);
        uint8_t channels = 0;
        // The channel count is read where the identity's firmware says it is.
        EXPECT_EQ(ReadChannelCount(*master, &caller, uint8_t(p.address), firmware, &channels), 1);
        EXPECT_EQ(channels, p.channels);
        int32_t result = -1;
        const std::vector<float> values = ValuesAt(uint8_t(p.address), p.channels, &result);
        ASSERT_EQ(result, kResultOk) << p.address;
        for (int c = 1; c <= p.channels; ++c)
            EXPECT_EQ(std::lround(values[size_t(c - 1)]), p.address * 100 + c) << p.address;
    }
    EXPECT_TRUE(sim.Stop()) << "a line ends as cleanly as one module";
}

TEST_F(SimLineOfModules, AModuleFallsSilentComesBackIsReplacedRemovedAndAdded) {
    Start({"--module", "1", "--module", "2", "--module", "3"});
    Open();
    std::string answer;
    ASSERT_TRUE(sim.Command("silent 2", &answer)) << answer;
    // "silent" keeps the module listed and numbered but stops its replies.
    EXPECT_EQ(answer, "module 2 address 2 19200,8E1 silent " + Identity(136, 2, 2) + "\nok\n");
    EXPECT_EQ(IdentityAt(2), "");
    EXPECT_EQ(IdentityAt(1), Identity(136, 1, 1));
    EXPECT_EQ(IdentityAt(3), Identity(136, 3, 3));
    ASSERT_TRUE(sim.Command("back 2", &answer)) << answer;
    EXPECT_EQ(IdentityAt(2), Identity(136, 2, 2));

    ASSERT_TRUE(sim.Command("replace 3,firmware=134,channels=6", &answer)) << answer;
    int32_t firmware = 0;
    // The replacement at address 3 takes module number 4, since numbering does not reuse 3.
    EXPECT_EQ(IdentityAt(3, &firmware), Identity(134, 3, 4));
    EXPECT_EQ(firmware, 134);
    uint8_t channels = 0;
    EXPECT_EQ(ReadChannelCount(*master, &caller, 3, firmware, &channels), 1);
    EXPECT_EQ(channels, 6);

    ASSERT_TRUE(sim.Command("remove 1", &answer)) << answer;
    EXPECT_EQ(IdentityAt(1), "");
    ASSERT_TRUE(sim.Command("add 1,identity=Spare KVT742-135", &answer)) << answer;
    EXPECT_EQ(IdentityAt(1, &firmware), "Spare KVT742-135");
    // 9 is no module's address, so the command fails and its answer says so.
    EXPECT_FALSE(sim.Command("silent 9", &answer));
    EXPECT_EQ(answer, "error: no module at \"9\" (an address, or #N for module number N)\n");
    ASSERT_TRUE(sim.Command("list", &answer));
    // The listing runs in module-number order and leaves out the removed module 1.
    EXPECT_EQ(answer, "module 2 address 2 19200,8E1 answering " + Identity(136, 2, 2) +
                          "\nmodule 4 address 3 19200,8E1 answering " + Identity(134, 3, 4) +
                          "\nmodule 5 address 1 19200,8E1 answering Spare KVT742-135\nok\n");
    EXPECT_TRUE(sim.Stop());
}

TEST_F(SimLineOfModules, TwoModulesAtOneAddressFailEveryReplyWhileTheirNeighboursAnswer) {
    // The two modules at address 4 are modules 2 and 3; the one at 5 is module 4.
    Start({"--module", "3", "--module", "4", "--module", "4", "--module", "5"});
    // Five rounds of both request kinds show that the collision spoils every reply, not just some.
    for (int round = 0; round < 5; ++round) {
        for (uint8_t address : {3, 4, 5}) {
            for (const auto& request : {IdentityRead(address), ValuesRead(address)}) {
                const auto reply = Exchange(sim.DevicePath(), "19200,8E1", {request}, 50).bytes;
                ASSERT_FALSE(reply.empty()) << int(address);
                // A reply always arrives, but at address 4 the two overlapping replies fail the
                // CRC.
                EXPECT_EQ(sim::CrcMatches(reply.data(), reply.size()), address != 4)
                    << int(address) << " round " << round;
            }
        }
    }
    Open();
    int32_t result = -1;
    EXPECT_TRUE(ValuesAt(4, 8, &result).empty());
    // Through the master, the collision shows as a CRC error, not as a time-out.
    EXPECT_EQ(result, kResultCrc);
    EXPECT_EQ(IdentityAt(4), "") << "never one module's clean identity";
    EXPECT_EQ(IdentityAt(5), Identity(136, 5, 4));
    for (const RecordedRequest& r : sim.ReadRecord()) {
        if (r.addr == 4) {
            EXPECT_EQ(r.modules, (std::vector<int>{2, 3}));
        }
    }
}

TEST_F(SimLineOfModules, AModuleFollowsItsAddressRateAndParityRowsAfterAnsweringTheWrite) {
    Start({"--module", "1", "--module", "2"});
    Open();
    // Writes an access code to register 0 first; the row writes that follow rely on it.
    ASSERT_EQ(Write(2, 0, float(AccessCode(0, 0))), 1);
    // Answered at the old address; then there only.
    ASSERT_EQ(Write(2, RegisterOf(sim::kAddressRowName), 9), 1);
    EXPECT_EQ(IdentityAt(2), "");
    EXPECT_EQ(IdentityAt(9), Identity(136, 2, 2)) << "the same module";
    int32_t result = -1;
    const std::vector<float> values = ValuesAt(9, 8, &result);
    ASSERT_EQ(result, kResultOk);
    // 901 is the new address times 100 plus channel 1.
    EXPECT_EQ(std::lround(values[0]), 901) << "its values tell its new address";

    // The module takes 38400 after answering, so the master at 19200 no longer reaches it.
    ASSERT_EQ(Write(9, RegisterOf(sim::kBaudRowName), RowValueFor(sim::kBaudRowName, "38400,8E1")),
              1);
    EXPECT_EQ(IdentityAt(9), "");
    EXPECT_EQ(IdentityAt(1), Identity(136, 1, 1)) << "the other module stays at 19200";
    // Reopening at the new rate finds it again, and loses module 1, which stayed at 19200.
    Open("38400,8E1");
    EXPECT_EQ(IdentityAt(9), Identity(136, 2, 2));
    EXPECT_EQ(IdentityAt(1), "");

    ASSERT_EQ(
        Write(9, RegisterOf(sim::kParityRowName), RowValueFor(sim::kParityRowName, "38400,8O1")),
        1);
    EXPECT_EQ(IdentityAt(9), "");
    Open("38400,8O1");
    EXPECT_EQ(IdentityAt(9), Identity(136, 2, 2));
}

TEST_F(SimLineOfModules, AnotherMastersRequestsAndTheRepliesToThemAreHeardWithValidCrcs) {
    struct Case {
        std::vector<std::string> args;
        // A request frame is 8 bytes with function 4; a reply to it is 5 + 32 bytes, which is 16
        // registers, or eight floats.
        std::vector<int> addresses;  // those its requests go to, in turn
        bool replies;
    };
    for (const Case& c : {Case{{"--module", "1", "--module", "7"}, {1, 7}, true},
                          Case{{"--no-modules"}, {1}, false}}) {
        SimulatorProcess other;
        std::vector<std::string> args = c.args;
        // The second simulator runs another master on its own line; this test only listens and
        // sends nothing.
        args.insert(args.end(), {"--foreign-master", "40"});
        std::string error;
        ASSERT_TRUE(other.Start(args, &error)) << error;
        // No frames are sent, and 400 ms of listening collects whatever the other master and its
        // modules put on the line.
        const auto frames = CutFrames(Exchange(other.DevicePath(), "19200,8E1", {}, 0, 400).bytes);
        ASSERT_GE(frames.size(), 4u);
        std::set<int> asked;
        int previous = -1;
        for (size_t i = 0; i < frames.size(); ++i) {
            const auto& frame = frames[i];
            ASSERT_TRUE(sim::CrcMatches(frame.data(), frame.size())) << "frame " << i;
            EXPECT_EQ(frame[1], 0x04);
            if (frame.size() == 8) {
                // In turn: never the same module twice running on a line of two.
                if (c.addresses.size() > 1) {
                    EXPECT_NE(frame[0], previous);
                }
                previous = frame[0];
                asked.insert(frame[0]);
            } else {
                // With no modules, the stream must hold requests only.
                EXPECT_TRUE(c.replies);
                ASSERT_GE(i, 1u);
                EXPECT_EQ(frame[0], frames[i - 1][0]) << "the reply of the module asked";
                EXPECT_EQ(frame.size(), 5u + 32u);
            }
        }
        EXPECT_EQ(asked, std::set<int>(c.addresses.begin(), c.addresses.end()));
        // Requests from the other master are kept out of the record, even when its modules
        // answered them.
        EXPECT_TRUE(other.ReadRecord().empty()) << "the record holds the tool's requests only";
    }
}

TEST_F(SimLineOfModules, PacedRepliesTakeTheirWireTimeAtEachModulesOwnRate) {
    // Module 1 runs at 9600 8N1 (10 bits a byte); module 2 keeps the default 19200 8E1 (11 bits
    // with parity).
    Start({"--pace", "--module", "1,line=9600:8N1", "--module", "2"});
    struct Case {
        uint8_t address;
        const char* line;
        int bitsPerByte;
        double baud;
    };
    for (const Case& c : {Case{1, "9600,8N1", 10, 9600}, Case{2, "19200,8E1", 11, 19200}}) {
        const Heard heard = Exchange(sim.DevicePath(), c.line, {IdentityRead(c.address)}, 100);
        ASSERT_EQ(heard.bytes.size(), 21u) << c.line;
        // For example, 21 bytes at 10 bits and 9600 bit/s take 21.9 ms; at 11 bits and 19200
        // bit/s, 12.0 ms.
        EXPECT_GE(heard.seconds, 21 * c.bitsPerByte / c.baud) << c.line;
    }
}

TEST_F(SimLineOfModules, ALineBehindAGatewayAnswersByUnitIdAndKeepsACollisionFromTheMaster) {
    struct Case {
        LinkKind link;
        // Modbus TCP reports a collision as a time-out, RTU over TCP as a CRC error.
        int32_t doubled;  // the result of a read where two modules answer
    };
    for (const Case& c :
         {Case{LinkKind::ModbusTcp, kResultTimeout}, Case{LinkKind::RtuTcp, kResultCrc}}) {
        SCOPED_TRACE(LinkKindWord(c.link));
        // Each case starts its own simulator, with or without "--modbus-tcp".
        sim.Stop();
        std::vector<std::string> args = {
            "--tcp", "0",        "--module", "1",        "--module",
            "2",     "--module", "2",        "--module", "3,firmware=134"};
        if (c.link == LinkKind::ModbusTcp) args.push_back("--modbus-tcp");
        Start(args);
        Open("19200,8E1", c.link);
        EXPECT_EQ(IdentityAt(1), Identity(136, 1, 1));
        EXPECT_EQ(IdentityAt(3), Identity(134, 3, 4));
        int32_t result = -1;
        EXPECT_TRUE(ValuesAt(2, 8, &result).empty());
        EXPECT_EQ(result, c.doubled);
        // Silences module number 3, one of the pair at address 2, so the other then answers
        // cleanly as #2.
        ASSERT_TRUE(sim.Command("silent #3"));
        EXPECT_EQ(IdentityAt(2), Identity(136, 2, 2));
        // Closes the link before the next case stops the simulator and starts it again.
        port->Close();
    }
}

}  // namespace
}  // namespace tarvo::test
