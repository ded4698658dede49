// A line of several simulated modules, driven in-process: who takes a
// request, what the master receives when modules share an address, how a
// module follows its own communication rows, and the commands and options
// that make and change a line.

#include <gtest/gtest.h>

#include <cmath>

#include "LineCommands.h"
#include "LineRows.h"
#include "ModuleBus.h"
#include "ModuleSpec.h"
#include "ReplyCollision.h"
#include "RequestRecorder.h"
#include "SimModuleHarness.h"
#include "SimOptions.h"
#include "SimulatedLine.h"
#include "paramdb/ParamDb.h"

namespace tarvo::sim {
namespace {

// Parses a rate,framing text such as "9600,8O2" into settings. A text the parser refuses fails the
// current test through EXPECT_TRUE, but the function still returns `s` with whatever the parser
// left in it, so the caller carries on.
SerialSettings Line(const char* text) {
    SerialSettings s;
    EXPECT_TRUE(ParseLineSpec(text, &s)) << text;
    return s;
}

// The settings every module made by Spec listens on unless its text has a line= key. The case at
// 612 shows a module made this way does not take a request sent at 19200,8N1.
const SerialSettings kFactory = Line("19200,8E1");

// Builds a module from the same text --module takes. It passes no line-wide defaults (the {}
// argument), and `line` gives the settings for a module without a line= key.
LineModuleSpec Spec(const std::string& text, const SerialSettings& line = kFactory) {
    LineModuleSpec spec;
    std::string error;
    EXPECT_TRUE(ParseModuleSpec(text, {}, line, &spec, &error)) << error;
    return spec;
}

// Reads one 8-register identity block. Blocks lie 8 registers apart from kIdentityFirstRegister,
// so block 2 starts at kIdentityFirstRegister + 16.
SlaveRequest IdentityRead(uint8_t address, uint16_t block = 0) {
    return {address, kFnReadParams, uint16_t(kIdentityFirstRegister + 8 * block), 8, {}};
}

// A parameter write always covers two registers starting at `reg`, and PutFloat fills the data
// with `value`.
SlaveRequest Write(uint8_t address, uint16_t reg, float value) {
    SlaveRequest request{address, kFnWriteParams, reg, 2, {}};
    PutFloat(value, &request.data);
    return request;
}

// Writes the access code to register 0. At address 0 this is the broadcast that the test at 616
// sends to every module.
SlaveRequest Unlock(uint8_t address) {
    return Write(address, 0, float(AccessCode(0, 0)));
}

bool Clean(const std::vector<uint8_t>& reply) {
    return CrcMatches(reply.data(), reply.size());
}

// Decodes a reply's data as identity text, for example "KVT742-136 A1 #1" (firmware, address and
// module number).
std::string TextOf(const std::vector<uint8_t>& reply) {
    return Exchange{reply}.Text();
}

// The value of a communication row that sets `line` (its rate, parity or
// stop bits), as the catalogue's options number them.
float RowValue(const char* rowName, const SerialSettings& line) {
    // Uses the catalogue of firmware 136, the firmware a module has when its text names none (see
    // the identity texts below).
    const ParameterStore store(136);
    std::vector<std::pair<int32_t, float>> rows;
    std::string error;
    EXPECT_TRUE(RowsFor(store, 1, line, &rows, &error)) << error;
    // Looks up the row whose name ends in `rowName`; its address is then matched against the rows
    // RowsFor produced for `line`.
    const int32_t address = store.FindByNameEnd(rowName)->row->address;
    for (const auto& [row, value] : rows)
        if (row == address) return value;
    // Returns NAN when RowsFor produced no row with that address.
    return NAN;
}

uint16_t RowRegister(const char* rowName) {
    // Each parameter takes two 16-bit registers, so its first register is twice its row address;
    // row 5, for example, starts at register 10.
    return uint16_t(2 * ParameterStore(136).FindByNameEnd(rowName)->row->address);
}

TEST(SimCollision, TwoRepliesTogetherNeverComeThroughCleanAndOneAloneDoes) {
    // Every reply here comes from address 4, so replies differ only in data, in function or by
    // being an exception.
    const auto reply = [](std::vector<uint8_t> data) { return ReadReply(4, kFnReadParams, data); };
    // '1' & '3' is '1': the data of the first survives whole, yet the
    // collision must not pass as its clean reply.
    const std::vector<uint8_t> one = reply({'A', '4', '#', '1'});
    const std::vector<uint8_t> three = reply({'A', '4', '#', '3'});
    struct Case {
        std::vector<std::vector<uint8_t>> replies;
        bool clean;
    };
    // An empty reply stands for a sender that said nothing, so the pair still comes through whole.
    // Two identical replies, or a normal reply meeting an exception, must still come out garbled.
    for (const Case& c :
         {Case{{one, three}, false}, Case{{three, one}, false},
          Case{{one, reply({0x41, 0x00, 0x00, 0x00})}, false},
          Case{{one, ExceptionReply(4, kFnReadParams, 2)}, false}, Case{{one, one}, false},
          Case{{{}, three}, true}, Case{{one, {}}, true}, Case{{one}, true}}) {
        const std::vector<uint8_t> line = CollideReplies(c.replies);
        EXPECT_EQ(Clean(line), c.clean);
        if (!c.clean) {
            // The garbled bytes must differ from every reply that went into them, so the master
            // cannot take the collision for either sender's answer.
            for (const auto& sent : c.replies) EXPECT_NE(line, sent);
        }
    }
    EXPECT_TRUE(CollideReplies({}).empty());
}

class BusTest : public ::testing::Test {
  protected:
    BusAnswer Send(const SlaveRequest& request, const SerialSettings& sent = kFactory) {
        // Sends at kFactory unless told otherwise, because the settings a request went out at
        // decide which modules take it.
        return bus.Answer(request, sent, 1.0);
    }

    ModuleBus bus;
};

TEST_F(BusTest, ARequestReachesTheModulesAtItsAddressOnTheirSettingsAndABroadcastAll) {
    // Modules get numbers 1 to 5 in the order they are added, and `takers` lists these numbers,
    // not addresses. The two modules at address 2 are therefore numbers 2 and 3, and the silent
    // one at 3 is number 4.
    bus.Add(Spec("1"));
    bus.Add(Spec("2"));
    bus.Add(Spec("2"));
    bus.Add(Spec("3,silent"));
    bus.Add(Spec("5,line=9600:8N1"));
    struct Case {
        SlaveRequest request;
        SerialSettings sent;
        std::vector<int> takers;
        bool answered;
        bool clean;
    };
    for (const Case& c : {
             // Cases in order: a lone module answers cleanly; two at one address answer garbled; a
             // silent module and an empty address take nothing; a wrong parity or stop-bit count
             // is not heard; module 5 hears only 9600,8N1; the broadcast is taken by numbers 1 to
             // 3 and answered by none.
             Case{IdentityRead(1), kFactory, {1}, true, true},
             Case{IdentityRead(2), kFactory, {2, 3}, true, false},
             Case{IdentityRead(3), kFactory, {}, false, false},
             Case{IdentityRead(7), kFactory, {}, false, false},
             Case{IdentityRead(1), Line("19200,8N1"), {}, false, false},
             Case{IdentityRead(1), Line("19200,8E2"), {}, false, false},
             Case{IdentityRead(5), kFactory, {}, false, false},
             Case{IdentityRead(5), Line("9600,8N1"), {5}, true, true},
             Case{Unlock(0), kFactory, {1, 2, 3}, false, false},
         }) {
        const BusAnswer got = Send(c.request, c.sent);
        EXPECT_EQ(got.takers, c.takers) << int(c.request.address) << " " << LineSpecText(c.sent);
        EXPECT_EQ(!got.answer.bytes.empty(), c.answered) << int(c.request.address);
        if (c.answered) {
            EXPECT_EQ(Clean(got.answer.bytes), c.clean) << int(c.request.address);
        }
    }
    // The broadcast code took effect in every module that heard it.
    for (const auto& module : bus.Modules())
        EXPECT_EQ(module->Module().Key().Level(), module->Number() <= 3 ? 1 : 0)
            << module->Number();
    // After all the cases above, module 1 still answers its identity unchanged.
    EXPECT_EQ(TextOf(Send(IdentityRead(1)).answer.bytes), "KVT742-136 A1 #1");
}

TEST_F(BusTest, TwoModulesAtOneAddressGarbleEveryReply) {
    bus.Add(Spec("4"));
    bus.Add(Spec("4"));
    // Identity blocks past the text are zeros in both, the written key's
    // echo and a refusal the same from both: garbled all the same.
    std::vector<SlaveRequest> requests = {Unlock(4), {4, kFnReadParams, 1, 2, {}}};
    for (uint16_t block = 0; block < 4; ++block) requests.push_back(IdentityRead(4, block));
    for (uint16_t start = 0; start < 20; start += 2)
        requests.push_back({4, kFnReadInput, start, 2, {}});
    for (const SlaveRequest& request : requests) {
        const BusAnswer got = Send(request);
        EXPECT_EQ(got.takers, (std::vector<int>{1, 2}));
        EXPECT_FALSE(Clean(got.answer.bytes)) << int(request.function) << " " << request.start;
    }
    // With one silent, the other comes through whole.
    bus.Select("#1").front()->SetSilent(true);
    EXPECT_EQ(TextOf(Send(IdentityRead(4)).answer.bytes), "KVT742-136 A4 #2");
}

TEST_F(BusTest, ValuesTellTheAddressAndTheNumberOfTheModuleThatSentThem) {
    // Numbers 1 at address 1, numbers 2 and 3 at 247, numbers 4 to 39 at 9, and number 40 at 247.
    // Every number from 0 to 39 modulo 40 occurs, so each step of the 0.01 offset is checked.
    for (const char* text : {"1", "247", "247"}) bus.Add(Spec(text));
    for (int i = 0; i < 36; ++i) bus.Add(Spec("9"));  // numbers up to 39
    bus.Add(Spec("247"));
    for (double seconds : {0.0, 7.3, 61.1}) {
        for (const auto& module : bus.Modules()) {
            LineModule& m = *module;
            const SlaveAnswer answer = m.Answer({m.Address(), kFnReadInput, 0, 16, {}}, seconds);
            for (int c = 1; c <= 8; ++c) {
                const float value = Exchange{answer.bytes}.Value(size_t(c - 1));
                // Each value is address x 100 + channel plus 0.01 x (number mod 40). Module 39 at
                // address 9, channel 1, reads about 901.39, which rounds to 901; number 40 adds
                // nothing.
                EXPECT_EQ(std::lround(value), m.Address() * 100 + c) << m.Describe();
                EXPECT_NEAR(value - m.Address() * 100 - c, 0.01 * (m.Number() % 40), 0.1);
            }
        }
    }
}

TEST_F(BusTest, AModuleAnswersAWriteToItsRowsAtTheOldSettingsAndThenHearsOnlyTheNew) {
    const SerialSettings fast = Line("38400,8E1");
    const SerialSettings odd = Line("38400,8O1");
    bus.Add(Spec("2"));
    // The unlock goes first and must be answered, and the row writes below follow it.
    ASSERT_FALSE(Send(Unlock(2)).answer.bytes.empty());

    const BusAnswer moved = Send(Write(2, RowRegister(kAddressRowName), 9));
    ASSERT_TRUE(Clean(moved.answer.bytes));
    // The reply to the address write leaves from the old address. Afterwards only 9 is heard, yet
    // the identity text still says A2, the address the module was made with.
    EXPECT_EQ(moved.answer.bytes[0], 2) << "answered at the old address";
    EXPECT_TRUE(Send(IdentityRead(2)).takers.empty());
    EXPECT_EQ(TextOf(Send(IdentityRead(9)).answer.bytes), "KVT742-136 A2 #1");

    const BusAnswer rate = Send(Write(9, RowRegister(kBaudRowName), RowValue(kBaudRowName, fast)));
    // The rate write is answered at the old 19200 rate, and from then on the module hears only
    // 38400.
    EXPECT_TRUE(Clean(rate.answer.bytes)) << "answered at the old rate";
    EXPECT_TRUE(Send(IdentityRead(9)).takers.empty());
    EXPECT_EQ(Send(IdentityRead(9), fast).takers, std::vector<int>{1});

    // Sent at the new rate and its reply left unchecked; what matters is that afterwards only odd
    // parity is heard.
    Send(Write(9, RowRegister(kParityRowName), RowValue(kParityRowName, odd)), fast);
    EXPECT_TRUE(Send(IdentityRead(9), fast).takers.empty());
    EXPECT_EQ(Send(IdentityRead(9), odd).takers, std::vector<int>{1});
    // Describe shows the current address and settings, while the identity text keeps the values
    // the module was made with.
    EXPECT_EQ(bus.Modules().front()->Describe(),
              "module 1 address 9 38400,8O1 answering KVT742-136 A2 #1");
}

TEST(SimModuleSpec, TakesAnAddressWithKeysAndRefusesWhatItCannotTake) {
    LineModuleSpec defaults;
    // Passed as the defaults: no key below names a delay, so the module keeps 20.
    defaults.faults.delayMs = 20;
    LineModuleSpec spec;
    std::string error;
    ASSERT_TRUE(ParseModuleSpec(
        "5,firmware=134,channels=6,identity=Box 7 KVT742-134,line=38400:8O2,set=518=26,off=3+5,"
        "badcrc=4,stray,silent",
        defaults, kFactory, &spec, &error))
        << error;
    EXPECT_EQ(spec.module.slaveAddress, 5);
    EXPECT_EQ(spec.module.firmwareVersion, 134);
    EXPECT_EQ(spec.module.channelCount, 6);
    EXPECT_EQ(spec.module.identity, "Box 7 KVT742-134");
    EXPECT_EQ(spec.module.channels.off, (std::set<int>{3, 5}));
    EXPECT_EQ(spec.faults.badCrcEvery, 4);
    EXPECT_EQ(spec.faults.delayMs, 20) << "the line's faults unless a key says otherwise";
    EXPECT_TRUE(spec.faults.strayByte);
    EXPECT_TRUE(spec.silent);
    LineModule module(1, spec);
    EXPECT_EQ(module.Module().Parameter(518), 26.0f);
    EXPECT_EQ(module.Describe(), "module 1 address 5 38400,8O2 silent Box 7 KVT742-134");

    for (const char* bad :
         {"", "0", "248", "x", "5,frob=1", "5,firmware", "5,firmware=x", "5,line=38400,8E1",
          "5,line=500000:8N1", "5,line=1200:8E1", "5,set=9999=1", "5,off=3,5",
          "5,identity=", "5,delay=-1", "5,silent=1"}) {
        // Cleared each time so that the non-empty check sees only this input's message.
        error.clear();
        EXPECT_FALSE(ParseModuleSpec(bad, {}, kFactory, &spec, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(SimLineOptions, BuildALineAndRefuseWhatOnlyOneModuleOrOnlyALineTakes) {
    const char* argv[] = {"tarvo-sim",        "--module", "1",         "--module=2,firmware=134",
                          "--line",           "9600,8N1", "--delay",   "20",
                          "--foreign-master", "200",      "--control", "-"};
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseOptions(std::size(argv), argv, &o, &error)) << error;
    ASSERT_EQ(o.lineModules.size(), 2u);
    EXPECT_TRUE(o.LineMode());
    EXPECT_EQ(o.lineModules[1].module.firmwareVersion, 134);
    // --delay applies to the whole line, so module 2's faults carry it even though its own text
    // names no delay.
    EXPECT_EQ(o.lineModules[1].faults.delayMs, 20);
    EXPECT_EQ(LineSpecText(o.LineSettings()), "9600,8N1");
    EXPECT_EQ(LineModule(1, o.lineModules[0]).Describe(),
              "module 1 address 1 9600,8N1 answering KVT742-136 A1 #1");
    EXPECT_EQ(LineSpecText(SimOptions{}.LineSettings()), "19200,8E1");

    const std::vector<std::vector<const char*>> refused = {
        {"tarvo-sim", "--module", "1", "--firmware", "134"},
        {"tarvo-sim", "--module", "1", "--address", "2"},
        {"tarvo-sim", "--module", "1", "--no-modules"},
        {"tarvo-sim", "--module", "1,frob"},
        {"tarvo-sim", "--module", "1", "--line", "500000,8N1"},
        {"tarvo-sim", "--foreign-master", "100"},
        {"tarvo-sim", "--control", "-"},
        {"tarvo-sim", "--no-modules", "--foreign-master", "100", "--tcp", "0", "--modbus-tcp"},
    };
    for (const auto& args : refused) {
        SimOptions bad;
        error.clear();
        EXPECT_FALSE(ParseOptions(int(args.size()), args.data(), &bad, &error)) << args[1];
        EXPECT_FALSE(error.empty());
    }
}

TEST(SimLineCommands, ChangeTheLineAndSayWhatTheyDid) {
    ModuleBus bus;
    // Modules without a line= key listen on 9600,8N1, as the second step's answer shows.
    LineCommands commands(&bus, {}, Line("9600,8N1"));
    struct Step {
        const char* command;
        const char* answer;
    };
    for (const Step& s : {
             // Module numbers are never reused: the replacement at 6 gets number 3 and the bare
             // add gets number 4. A bare add places its module at address 1 on 19200,8E1. Remove
             // answers with the description of the module it took away.
             Step{"add 5,line=19200:8E1",
                  "module 1 address 5 19200,8E1 answering KVT742-136 A5 #1\nok\n"},
             Step{"add 6,firmware=134",
                  "module 2 address 6 9600,8N1 answering KVT742-134 A6 #2\nok\n"},
             Step{"silent 5", "module 1 address 5 19200,8E1 silent KVT742-136 A5 #1\nok\n"},
             Step{"back #1", "module 1 address 5 19200,8E1 answering KVT742-136 A5 #1\nok\n"},
             Step{"replace 6,channels=4",
                  "module 3 address 6 9600,8N1 answering KVT742-136 A6 #3\nok\n"},
             Step{"remove 5", "module 1 address 5 19200,8E1 answering KVT742-136 A5 #1\nok\n"},
             Step{"add", "module 4 address 1 19200,8E1 answering KVT742-136 A1 #4\nok\n"},
             Step{"list",
                  "module 3 address 6 9600,8N1 answering KVT742-136 A6 #3\n"
                  "module 4 address 1 19200,8E1 answering KVT742-136 A1 #4\nok\n"},
             Step{"silent 5",
                  "error: no module at \"5\" (an address, or #N for module number N)\n"},
             Step{"replace 7",
                  "error: no module at \"7\" (an address, or #N for module number N)\n"},
             Step{"add 300", "error: \"300\": the slave address (1-247) comes first\n"},
             Step{"jump 5",
                  "error: unknown command \"jump\" (silent, back, remove, add, replace, list)\n"},
             Step{"bogus",
                  "error: unknown command \"bogus\" (silent, back, remove, add, replace, list)\n"},
             Step{"silent", "error: \"silent\" needs an address or #N\n"},
             Step{"replace", "error: \"replace\" needs a module (as --module)\n"},
             Step{"list 5", "error: \"list\" takes no argument\n"},
         }) {
        EXPECT_EQ(commands.Run(s.command), s.answer) << s.command;
    }
    ASSERT_EQ(bus.Modules().size(), 2u);
    // After the steps, the modules left are numbers 3 and 4, and the front one is the four-channel
    // replacement.
    EXPECT_EQ(bus.Modules().front()->Module().Config().channelCount, 4);
}

TEST(SimRecord, ALineRecordsTheSettingsARequestWasSentAtAndTheModulesThatTookIt) {
    const SlaveRequest read{5, kFnReadInput, 0, 20, {}};
    // The time is written with six decimals, and `modules` lists the module numbers that took the
    // request, empty when nobody did.
    EXPECT_EQ(RequestRecorder::Line(read, 1.5, kFactory, {3, 4}),
              R"({"t":1.500000,"addr":5,"fn":4,"start":0,"count":20,"line":"19200,8E1",)"
              R"("modules":[3,4]})");
    EXPECT_EQ(RequestRecorder::Line(read, 0, Line("9600,8O2"), {}),
              R"({"t":0.000000,"addr":5,"fn":4,"start":0,"count":20,"line":"9600,8O2",)"
              R"("modules":[]})");
}

}  // namespace
}  // namespace tarvo::sim
