// Frames found by their length rules and CRC whatever pieces they come in,
// noise skipped byte by byte, and frames paired into exchanges.
#include <gtest/gtest.h>

#include <random>

#include "modbus/HexBytes.h"
#include "monitor/ExchangePairer.h"
#include "monitor/FrameFinder.h"
#include "monitor/HeardLine.h"

namespace tarvo::test {
namespace {

// Feeds the bytes in pieces of `piece`, stamping each piece with its byte offset as microseconds,
// and collects frames after every feed. Flush at the end releases whatever is still held; without
// it, a trailing partial frame stays unreported.
std::vector<HeardFrame> FindAll(const std::vector<uint8_t>& bytes, size_t piece,
                                bool flush = true) {
    FrameFinder finder;
    std::vector<HeardFrame> frames;
    HeardFrame f;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        // The last piece may be shorter than the others.
        const size_t n = std::min(piece, bytes.size() - at);
        finder.Feed(bytes.data() + at, n, static_cast<int64_t>(at));
        while (finder.Next(&f)) frames.push_back(f);
    }
    if (flush) finder.Flush();
    while (finder.Next(&f)) frames.push_back(f);
    return frames;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct ShapeCase {
    const char* name;
    std::vector<uint8_t> frame;
    FrameRole role;
};

// Every layout the monitor knows, found whole after noise and cut into
// pieces of every size from 1 byte to the whole.
class FrameLayouts : public ::testing::TestWithParam<ShapeCase> {};

// Noise, the frame, then the same noise again, fed at every piece size from 1 to the whole line.
// Exactly three frames must come out, the trailing noise only because of the final Flush.
TEST_P(FrameLayouts, FoundWholeInAnyPiecesAfterNoise) {
    const ShapeCase& c = GetParam();
    const std::vector<uint8_t> noise = Hex("FF 00 13 F8");
    const std::vector<uint8_t> line = Join({noise, c.frame, noise});
    for (size_t piece = 1; piece <= line.size(); ++piece) {
        SCOPED_TRACE(piece);
        const std::vector<HeardFrame> frames = FindAll(line, piece);
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0].role, FrameRole::Noise);
        EXPECT_EQ(frames[0].bytes, noise);
        EXPECT_EQ(frames[1].role, c.role);
        EXPECT_EQ(frames[1].bytes, c.frame);
        EXPECT_EQ(frames[2].bytes, noise);
    }
}

// Hex frames carry their CRC as written, while WithCrc frames get theirs computed. The last
// argument names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Monitor, FrameLayouts,
    ::testing::Values(
        ShapeCase{"read_param_request", Hex("01 67 26 18 00 02 3E 8C"), FrameRole::Request},
        ShapeCase{"read_param_reply", Hex("01 67 04 41 00 00 00 E6 2B"), FrameRole::Reply},
        ShapeCase{"write_param_request", Hex("01 66 46 00 00 02 04 41 88 00 00 9F EE"),
                  FrameRole::Request},
        ShapeCase{"write_param_reply", Hex("01 66 46 00 00 02 9D 4B"), FrameRole::Reply},
        ShapeCase{"exception", Hex("01 E7 02 EA 31"), FrameRole::Reply},
        ShapeCase{"read_input_request", WithCrc("07 04 00 00 00 14"), FrameRole::Request},
        ShapeCase{"read_holding_reply_odd_count", WithCrc("F7 03 06 00 01 00 02 00 03"),
                  FrameRole::Reply},
        ShapeCase{"write_single", WithCrc("03 06 00 10 12 34"), FrameRole::RequestOrEcho},
        ShapeCase{"write_multiple_request", WithCrc("02 10 00 20 00 02 04 00 0A 00 0B"),
                  FrameRole::Request},
        ShapeCase{"broadcast_write", WithCrc("00 10 00 20 00 02 04 00 0A 00 0B"),
                  FrameRole::Request}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameFinder, TellsBackToBackFramesApartWithNoSilenceBetween) {
    const auto request = Hex("01 67 26 18 00 02 3E 8C");
    const auto reply = Hex("01 67 04 41 00 00 00 E6 2B");
    // Pieces of 5 bytes split both the 8-byte request and the 9-byte reply across feeds, and no
    // silence separates any of the four frames.
    const auto frames = FindAll(Join({request, reply, request, reply}), 5);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1].bytes, reply);
    EXPECT_EQ(frames[3].bytes, reply);
}

TEST(FrameFinder, WaitsForAFrameCutShortUntilItsLastPieceComes) {
    FrameFinder finder;
    // 3 header bytes, 20 data bytes and a CRC make 25 bytes. 20 of them are fed at 100 µs and the
    // last 5 at 30000 µs.
    const auto reply =
        WithCrc("01 04 14 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00 0A");
    HeardFrame f;
    finder.Feed(reply.data(), 20, 100);
    EXPECT_FALSE(finder.Next(&f));
    finder.Idle(100 + FrameFinder::kStaleMicros / 2);  // a pause is no end
    EXPECT_FALSE(finder.Next(&f));
    finder.Feed(reply.data() + 20, reply.size() - 20, 30000);
    ASSERT_TRUE(finder.Next(&f));
    EXPECT_EQ(f.bytes, reply);
    // The frame keeps the time of its first piece and the time of its last.
    EXPECT_EQ(f.firstMicros, 100);
    EXPECT_EQ(f.lastMicros, 30000);
}

TEST(FrameFinder, NoiseThatLooksLikeTheStartOfALongFrameDoesNotHoldTheNextFrameBack) {
    // "01 03 F0": a read reply of 240 bytes, were it one; the request after
    // it is whole and checks out, so the three bytes were noise.
    const auto request = Hex("01 67 26 18 00 02 3E 8C");
    FrameFinder finder;
    const auto line = Join({Hex("01 03 F0"), request});
    finder.Feed(line.data(), line.size(), 0);
    HeardFrame f;
    // The noise comes out first, then the request, in line order.
    ASSERT_TRUE(finder.Next(&f));
    EXPECT_EQ(f.role, FrameRole::Noise);
    EXPECT_EQ(f.bytes, Hex("01 03 F0"));
    ASSERT_TRUE(finder.Next(&f));
    EXPECT_EQ(f.bytes, request);
}

TEST(FrameFinder, ALongSilenceEndsTheWaitForBytesThatDoNotCome) {
    FrameFinder finder;
    const auto cut = Hex("01 03 F0 00 01");
    finder.Feed(cut.data(), cut.size(), 0);
    HeardFrame f;
    EXPECT_FALSE(finder.Next(&f));
    // Idling at kStaleMicros after bytes that came at 0 gives up on the announced 240-byte reply
    // and releases all five bytes as one noise frame.
    finder.Idle(FrameFinder::kStaleMicros);
    ASSERT_TRUE(finder.Next(&f));
    EXPECT_EQ(f.role, FrameRole::Noise);
    EXPECT_EQ(f.bytes, cut);
}

TEST(FrameFinder, TakesTheAwaitedReplyWhereARequestWouldAlsoFit) {
    // "01 03 00 ..." read as a request of 8 bytes or, awaited, as its reply:
    // 01 03 02 00 05 + CRC is 7 bytes, and its first 8 bytes would never do.
    const auto reply = WithCrc("01 03 02 00 05");
    FrameFinder finder;
    // Slave 1, function 3 is awaited, which lets the 7-byte reply win over reading the bytes as an
    // 8-byte request.
    finder.ExpectReply(1, 3);
    finder.Feed(reply.data(), reply.size(), 0);
    HeardFrame f;
    ASSERT_TRUE(finder.Next(&f));
    EXPECT_EQ(f.role, FrameRole::Reply);
    EXPECT_EQ(f.bytes, reply);
}

TEST(FrameFinder, TakesARequestAsSoonAsItIsWholeWhileALongerReplyCouldStillBeComing) {
    // 01 67 20 18 ...: a read of 8216, or (awaited after a request left
    // unanswered) a reply of 0x20 bytes. Its 8 bytes check out long before
    // 37 have come; the reply that follows is paired with it.
    const auto unanswered = Hex("01 67 26 18 00 02 3E 8C");
    const auto request = WithCrc("01 67 20 18 00 02");
    const auto reply = WithCrc("01 67 04 41 20 00 00");
    std::vector<HeardEntry> entries;
    // HeardLine takes raw bytes and emits entries through the callback.
    HeardLine heard([&](HeardEntry&& e) { entries.push_back(std::move(e)); });
    const auto line = Join({unanswered, request, reply});
    // The request's first three bytes come with the one before it.
    for (size_t at = 0; at < line.size(); at += 11)
        heard.Feed(&line[at], std::min<size_t>(11, line.size() - at), static_cast<int64_t>(at));
    // 25 bytes arrive in pieces at 0, 11 and 22, so the first piece holds the unanswered request
    // and 3 bytes of the next one. The first entry is NoReply; the second is Ok, with the second
    // request and its reply.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(OutcomeOf(entries[0].record), RecordOutcome::NoReply);
    EXPECT_EQ(OutcomeOf(entries[1].record), RecordOutcome::Ok);
    EXPECT_EQ(entries[1].request, request);
    EXPECT_EQ(entries[1].reply, reply);
}

TEST(FrameFinder, ResetForgetsWhatCameAtEarlierSettings) {
    FrameFinder finder;
    const auto half = Hex("01 67 26 18");
    finder.Feed(half.data(), half.size(), 0);
    // Without Reset, the four stale bytes would run ahead of the reply.
    finder.Reset();
    const auto reply = Hex("01 67 04 41 00 00 00 E6 2B");
    finder.Feed(reply.data(), reply.size(), 1);
    HeardFrame f;
    ASSERT_TRUE(finder.Next(&f));
    EXPECT_EQ(f.bytes, reply);
}

// A mebibyte of random bytes holds at most one frame by chance (the rules
// leave ~0.15 a MiB to the CRC's 1 in 65,536).
TEST(FrameFinder, RandomBytesMakeAlmostNoFrames) {
    // A fixed seed makes the count repeatable.
    std::mt19937 rng(20240607);
    std::vector<uint8_t> bytes(1 << 20);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    int frames = 0;
    size_t noise = 0;
    // Every noise run must stay within kMaxNoiseRun, and every byte not in a frame must be noise.
    for (const HeardFrame& f : FindAll(bytes, 61)) {
        if (f.role == FrameRole::Noise) {
            noise += f.bytes.size();
            EXPECT_LE(f.bytes.size(), FrameFinder::kMaxNoiseRun);
        } else {
            ++frames;
        }
    }
    EXPECT_LE(frames, 1);
    // At most 300 bytes may end up in frames, which leaves room for the one frame that can occur
    // by chance.
    EXPECT_GT(noise, bytes.size() - 300);
}

// --- pairing -------------------------------------------------------------

HeardFrame Heard(const std::vector<uint8_t>& bytes, FrameRole role, int64_t lastMicros) {
    return HeardFrame{bytes, lastMicros - 1000, lastMicros, role};
}

// Takes the frames in order and then calls Finish, so a request still awaiting its reply at the
// end is emitted too.
std::vector<HeardEntry> Pair(std::vector<HeardFrame> frames) {
    std::vector<HeardEntry> entries;
    ExchangePairer pairer([&](HeardEntry&& e) { entries.push_back(std::move(e)); });
    for (HeardFrame& f : frames) pairer.Take(std::move(f));
    pairer.Finish();
    return entries;
}

const auto kReadRequest = Hex("01 67 26 18 00 02 3E 8C");
const auto kReadReply = Hex("01 67 04 41 00 00 00 E6 2B");

TEST(ExchangePairer, AReplyAnswersTheRequestBeforeItWithItsValuesAndResponseTime) {
    const auto e = Pair({Heard(kReadRequest, FrameRole::Request, 1000),
                         Heard(kReadReply, FrameRole::Reply, 13400)});
    ASSERT_EQ(e.size(), 1u);
    const TransactionRecord& r = e[0].record;
    EXPECT_EQ(r.heard, HeardAs::Exchange);
    EXPECT_EQ(OutcomeOf(r), RecordOutcome::Ok);
    EXPECT_EQ(r.slave, 1);
    EXPECT_EQ(r.function, 103);
    // 26 18 is register 9752, and the reply's 41 00 00 00 is 8.0f, one value for the two
    // registers.
    EXPECT_EQ(r.start, 9752);
    EXPECT_EQ(r.count, 2);
    ASSERT_EQ(r.valueCount, 1);
    EXPECT_EQ(r.values[0], 8.0f);
    // The frames end at 1000 and 13400 µs, which are 12400 apart.
    EXPECT_EQ(r.responseMicros, 12400);
    EXPECT_EQ(r.monoMicros, 1000);
    EXPECT_EQ(e[0].request, kReadRequest);
    EXPECT_EQ(e[0].reply, kReadReply);
}

struct PairCase {
    const char* name;
    std::vector<std::pair<std::vector<uint8_t>, FrameRole>> frames;
    std::vector<RecordOutcome> outcomes;  // of the entries, in order
};

class Pairing : public ::testing::TestWithParam<PairCase> {};

TEST_P(Pairing, EntriesSayWhatPairedWithWhat) {
    std::vector<HeardFrame> frames;
    int64_t t = 0;
    for (const auto& [bytes, role] : GetParam().frames)
        frames.push_back(Heard(bytes, role, t += 5000));
    const auto entries = Pair(frames);
    std::vector<RecordOutcome> outcomes;
    for (const HeardEntry& e : entries) outcomes.push_back(OutcomeOf(e.record));
    EXPECT_EQ(outcomes, GetParam().outcomes);
}

// Short role names for the cases below.
const auto R = FrameRole::Request;
const auto A = FrameRole::Reply;
const auto N = FrameRole::Noise;
const auto E = FrameRole::RequestOrEcho;

// Each case lists frames with roles and the outcomes their entries must have, in order. A request
// heard twice leaves the first one unanswered. A reply from slave 2 becomes an entry of its own. A
// glitch is a Noise entry that does not break the pair. Two equal single writes pair as request
// and echo, while differing ones are two unanswered requests. A broadcast is complete at once.
INSTANTIATE_TEST_SUITE_P(
    Monitor, Pairing,
    ::testing::Values(
        PairCase{"unanswered_then_answered",
                 {{kReadRequest, R}, {kReadRequest, R}, {kReadReply, A}},
                 {RecordOutcome::NoReply, RecordOutcome::Ok}},
        PairCase{"reply_of_another_slave_is_no_answer",
                 {{kReadRequest, R}, {WithCrc("02 67 04 41 00 00 00"), A}, {kReadReply, A}},
                 {RecordOutcome::NoRequest, RecordOutcome::Ok}},
        PairCase{"exception",
                 {{kReadRequest, R}, {Hex("01 E7 02 EA 31"), A}},
                 {RecordOutcome::Exception}},
        PairCase{"byte_count_not_the_request_s",
                 {{kReadRequest, R}, {WithCrc("01 67 08 41 00 00 00 41 00 00 00"), A}},
                 {RecordOutcome::FrameError}},
        PairCase{"damaged_reply",
                 {{kReadRequest, R}, {Hex("01 67 04 41 00 00 00 E6 2C"), N}},
                 {RecordOutcome::CrcError}},
        PairCase{"glitch_before_the_reply",
                 {{kReadRequest, R}, {Hex("00"), N}, {kReadReply, A}},
                 {RecordOutcome::Noise, RecordOutcome::Ok}},
        PairCase{"echo_of_a_single_write",
                 {{WithCrc("03 06 00 10 12 34"), E}, {WithCrc("03 06 00 10 12 34"), E}},
                 {RecordOutcome::Ok}},
        PairCase{"another_single_write_is_a_request",
                 {{WithCrc("03 06 00 10 12 34"), E}, {WithCrc("03 06 00 11 12 34"), E}},
                 {RecordOutcome::NoReply, RecordOutcome::NoReply}},
        PairCase{
            "broadcast_waits_for_nothing",
            {{WithCrc("00 10 00 20 00 02 04 00 0A 00 0B"), R}, {kReadRequest, R}, {kReadReply, A}},
            {RecordOutcome::Ok, RecordOutcome::Ok}},
        PairCase{
            "write_echo_of_other_registers",
            {{Hex("01 66 46 00 00 02 04 41 88 00 00 9F EE"), R}, {WithCrc("01 66 46 02 00 02"), A}},
            {RecordOutcome::FrameError}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExchangePairer, AWriteKeepsItsValuesAndAReplyWithoutRequestItsSlave) {
    // The write goes to 46 00 (17920) with 41 88 00 00 (17.0f). Its echo pairs with it, so the
    // read reply after it has no request and stays a reply-only entry of slave 1.
    const auto e = Pair({Heard(Hex("01 66 46 00 00 02 04 41 88 00 00 9F EE"), R, 10),
                         Heard(Hex("01 66 46 00 00 02 9D 4B"), A, 20), Heard(kReadReply, A, 30)});
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].record.start, 17920);
    ASSERT_EQ(e[0].record.valueCount, 1);
    EXPECT_EQ(e[0].record.values[0], 17.0f);
    EXPECT_EQ(e[1].record.heard, HeardAs::ReplyOnly);
    EXPECT_EQ(e[1].record.slave, 1);
    EXPECT_TRUE(e[1].request.empty());
    EXPECT_EQ(e[1].reply, kReadReply);
}

}  // namespace
}  // namespace tarvo::test
