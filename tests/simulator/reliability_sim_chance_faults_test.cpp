// Faults by chance: each one alters the reply the way it says, at about the
// rate asked for, the same way again for the same seed, and a refused write
// leaves the module's parameter as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SimModuleHarness.h"
#include "SimOptions.h"
#include "SlaveCrc.h"
#include "SlaveResponder.h"

namespace tarvo::sim {
namespace {

// Drives a SimulatedModule through a SlaveResponder and FaultInjector directly, with no port or
// process, and sorts each reply to the channel-count read by how the injected faults changed it.
// The tests check four properties: each fault's rate over thousands of replies, that silences end
// after their set length, that a seed fixes the whole sequence, and that an exception reply to a
// write leaves the register untouched. They also check that the command line accepts and
// range-checks the fault options. A clean reply here is kReplyLength bytes, so any other length
// counts as cut or stray.
constexpr size_t kReplyLength = 9;

struct Tally {
    int silent = 0, badCrc = 0, cut = 0, stray = 0, exception = 0, clean = 0;
};

// Each reply lands in exactly one bucket, tested in this order. The exception test comes first
// because a 5-byte exception reply would otherwise count as cut. A bad CRC is judged only on
// replies of the right length. Frame i gets the time i * secondsPerReply, so the default is ten
// frames a second.
Tally Classify(FaultOptions options, int replies, double secondsPerReply = 0.1) {
    SimulatedModule module{ModuleConfig{}};
    FaultInjector faults(options);
    SlaveResponder responder(&module, &faults, nullptr);
    Tally t;
    for (int i = 0; i < replies; ++i) {
        const std::vector<uint8_t> r = responder.OnFrame(kReadChans, i * secondsPerReply).bytes;
        if (r.empty())
            ++t.silent;
        else if (r.size() == 5 && (r[1] & 0x80) && CrcMatches(r.data(), r.size()))
            ++t.exception;
        else if (r.size() < kReplyLength)
            ++t.cut;
        else if (r.size() > kReplyLength)
            ++t.stray;
        else if (!CrcMatches(r.data(), r.size()))
            ++t.badCrc;
        else
            ++t.clean;
    }
    return t;
}

TEST(SimChanceFaults, EachFaultAltersAboutItsShareOfReplies) {
    constexpr int kReplies = 20000;
    struct Case {
        FaultOptions options;
        int Tally::*counter;
    };
    const Case cases[] = {
        {{.badCrcPercent = 5}, &Tally::badCrc},
        {{.strayPercent = 5}, &Tally::stray},
        {{.cutShortPercent = 5}, &Tally::cut},
        {{.exceptionPercent = 5}, &Tally::exception},
    };
    for (const Case& c : cases) {
        const Tally t = Classify(c.options, kReplies);
        const int hits = t.*c.counter;
        // 5 % of 20000 is 1000 hits, allowed to stray by kReplies / 100 = 200, so 800 to 1200
        // passes.
        EXPECT_NEAR(hits, kReplies / 20, kReplies / 100);
        // Every reply not hit by the fault under test must be clean, so a fault that also changed
        // replies some other way breaks the sum.
        EXPECT_EQ(hits + t.clean, kReplies) << "one fault option changed replies another way";
    }
}

TEST(SimChanceFaults, ASilenceLastsItsLengthThenRepliesResume) {
    // A reply every 125 ms (exact in binary); each silence swallows 2 s, that
    // is 16 replies, unless another starts right after it.
    SimulatedModule module{ModuleConfig{}};
    FaultInjector faults({.silencePercent = 1, .silenceLengthMs = 2000});
    SlaveResponder responder(&module, &faults, nullptr);
    constexpr int kReplies = 5000;
    std::vector<int> runs;
    int run = 0;
    // A silent run is recorded only when a reply ends it, so a silence still running at the last
    // frame is left out. Back-to-back silences give runs of 32, 48 and so on, still multiples of
    // 16.
    for (int i = 0; i < kReplies; ++i) {
        if (responder.OnFrame(kReadChans, i * 0.125).bytes.empty()) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    ASSERT_GT(runs.size(), 5u);
    for (int r : runs) EXPECT_EQ(r % 16, 0) << r;
}

TEST(SimChanceFaults, TheSameSeedGivesTheSameFaults) {
    const FaultOptions noisy{.badCrcPercent = 10,
                             .strayPercent = 10,
                             .cutShortPercent = 10,
                             .exceptionPercent = 10,
                             .seed = 42};
    auto run = [](FaultOptions o) {
        SimulatedModule module{ModuleConfig{}};
        FaultInjector faults(o);
        SlaveResponder responder(&module, &faults, nullptr);
        std::vector<std::vector<uint8_t>> out;
        // Frames are one second apart. Equal options must give equal reply lists byte for byte,
        // and changing only the seed must change at least one reply.
        for (int i = 0; i < 500; ++i) out.push_back(responder.OnFrame(kReadChans, i).bytes);
        return out;
    };
    EXPECT_EQ(run(noisy), run(noisy));
    FaultOptions other = noisy;
    other.seed = 43;
    EXPECT_NE(run(noisy), run(other));
}

TEST(SimChanceFaults, ARefusedWriteDoesNotTakeEffect) {
    SimulatedModule module{ModuleConfig{}};
    FaultInjector faults({.exceptionPercent = 100});
    SlaveResponder responder(&module, &faults, nullptr);
    // Function 102: 17.0 to register 17920 (calibration channel).
    const std::vector<uint8_t> write =
        Frame({0x01, 0x66, 0x46, 0x00, 0x00, 0x02, 0x04, 0x41, 0x88, 0x00, 0x00});
    // With exceptionPercent at 100, the write is answered with an exception and must not reach the
    // module.
    const std::vector<uint8_t> reply = responder.OnFrame(write, 1.0).bytes;
    ASSERT_EQ(reply.size(), 5u);
    EXPECT_EQ(reply[1], 0x66 | 0x80);
    EXPECT_GE(reply[2], 1);
    EXPECT_LE(reply[2], 4);
    EXPECT_EQ(module.CalibrationRegister(), 0);
}

TEST(SimChanceFaults, CommandLineTakesRatesLengthAndSeed) {
    const char* argv[] = {"tarvo-sim", "--bad-crc-rate",   "1",   "--stray-rate",
                          "0.5",       "--cut-short-rate", "2",   "--exception-rate",
                          "0.25",      "--silence-rate",   "0.1", "--silence-length",
                          "4000",      "--seed",           "7"};
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseOptions(std::size(argv), argv, &o, &error)) << error;
    EXPECT_DOUBLE_EQ(o.faults.badCrcPercent, 1);
    EXPECT_DOUBLE_EQ(o.faults.strayPercent, 0.5);
    EXPECT_DOUBLE_EQ(o.faults.cutShortPercent, 2);
    EXPECT_DOUBLE_EQ(o.faults.exceptionPercent, 0.25);
    EXPECT_DOUBLE_EQ(o.faults.silencePercent, 0.1);
    EXPECT_EQ(o.faults.silenceLengthMs, 4000);
    EXPECT_EQ(o.faults.seed, 7u);
    // Rates are percentages: a negative value, one above 100, text, nan and an empty string are
    // each refused.
    for (const char* bad : {"-1", "101", "x", "nan", ""}) {
        const char* args[] = {"tarvo-sim", "--stray-rate", bad};
        SimOptions ignored;
        EXPECT_FALSE(ParseOptions(3, args, &ignored, &error)) << bad;
    }
}

}  // namespace
}  // namespace tarvo::sim
