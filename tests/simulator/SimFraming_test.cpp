// The module's side of the RTU framing, checked against the CRC check value
// and the example frames of the protocol description.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RequestAssembler.h"
#include "SlaveCrc.h"
#include "SlaveFrame.h"

namespace tarvo::sim {
namespace {

// Reads two hex digits at a time and skips single spaces. Because of i + 1 < size, a lone trailing
// digit is dropped, and std::stoi throws on a pair that is not hex.
std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

TEST(SlaveCrc, MatchesTheCheckValueAndAKnownFrame) {
    const std::string check = "123456789";
    // 0x4B37 is the published CRC-16/MODBUS check value for "123456789".
    EXPECT_EQ(SlaveCrc16(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0x4B37);
    std::vector<uint8_t> frame = Hex("01 03 00 00 00 01");
    AppendCrc(&frame);
    // The CRC is appended low byte first: 0x0A84 becomes 84 0A.
    EXPECT_EQ(frame, Hex("01 03 00 00 00 01 84 0A"));
}

TEST(SlaveCrc, RejectsSwappedCrcBytes) {
    const auto good = Hex("01 67 26 18 00 02 3E 8C");
    const auto swapped = Hex("01 67 26 18 00 02 8C 3E");
    EXPECT_TRUE(CrcMatches(good.data(), good.size()));
    // Swapping the two CRC bytes must fail, so the check depends on byte order, not only on the
    // byte values.
    EXPECT_FALSE(CrcMatches(swapped.data(), swapped.size()));
}

TEST(SlaveFrame, DecodesTheParameterReadRequest) {
    const auto frame = Hex("01 67 26 18 00 02 3E 8C");
    SlaveRequest request;
    ASSERT_TRUE(DecodeRequest(frame.data(), frame.size(), &request));
    EXPECT_EQ(request.address, 1);
    EXPECT_EQ(request.function, kFnReadParams);
    // 0x2618 is 9752 and 00 02 is the register count.
    EXPECT_EQ(request.start, 9752);
    EXPECT_EQ(request.count, 2);
}

TEST(SlaveFrame, DecodesTheCalibrationRegisterWrite) {
    const auto frame = Hex("01 66 46 00 00 02 04 41 88 00 00 9F EE");
    SlaveRequest request;
    ASSERT_TRUE(DecodeRequest(frame.data(), frame.size(), &request));
    EXPECT_EQ(request.function, kFnWriteParams);
    EXPECT_EQ(request.start, 17920);
    ASSERT_EQ(request.data.size(), 4u);
    // 0x4600 is 17920; the byte count 04 covers the one big-endian float 41 88 00 00, which is
    // 17.0.
    EXPECT_EQ(GetFloat(request.data.data()), 17.0f);
}

TEST(SlaveFrame, RefusesAWriteWhoseByteCountDisagreesWithItsLength) {
    // Byte count says 8 but only 4 data bytes follow: CRC position differs.
    std::vector<uint8_t> frame = Hex("01 66 46 00 00 02 08 41 88 00 00");
    AppendCrc(&frame);
    SlaveRequest request;
    EXPECT_FALSE(DecodeRequest(frame.data(), frame.size(), &request));
}

TEST(SlaveFrame, BuildsTheRepliesOfTheExamples) {
    std::vector<uint8_t> eight;
    PutFloat(8.0f, &eight);
    // A read reply is address, function, byte count 4, the big-endian float 8.0 (41 00 00 00),
    // then the CRC.
    EXPECT_EQ(ReadReply(1, kFnReadParams, eight), Hex("01 67 04 41 00 00 00 E6 2B"));
    // A write reply echoes the start register and register count, not the data.
    EXPECT_EQ(WriteReply(1, kFnWriteParams, 17920, 2), Hex("01 66 46 00 00 02 9D 4B"));
    // An exception reply is function | 0x80 followed by the exception code.
    EXPECT_EQ(ExceptionReply(1, kFnReadParams, kExIllegalAddress), Hex("01 E7 02 EA 31"));
}

TEST(SlaveFrame, TellsTheRequestLengthFromTheFunctionCode) {
    struct Case {
        std::string bytes;
        int length;
    };
    // 0 means more bytes are needed and -1 means the layout is unknown. A write is 7 header bytes
    // plus the byte count plus 2 CRC bytes, so 4 data bytes give 13 and 8 give 17.
    const Case cases[] = {
        {"01", 0},                     // function not yet known
        {"01 67", 8},                  // parameter read
        {"01 04", 8},                  // input read
        {"01 66 46 00 00", 0},         // write: byte count not yet there
        {"01 66 46 00 00 02 04", 13},  // write of one value
        {"01 10 00 00 00 04 08", 17},  // function 16 with 8 data bytes
        {"01 2B", -1},                 // unknown layout
    };
    for (const auto& c : cases) {
        const auto bytes = Hex(c.bytes);
        EXPECT_EQ(RequestLength(bytes.data(), bytes.size()), c.length) << c.bytes;
    }
}

class AssemblerTest : public ::testing::Test {
  protected:
    void Feed(const std::string& hex, int64_t ms) {
        const auto bytes = Hex(hex);
        assembler.Feed(bytes.data(), bytes.size(), ms);
    }
    // A 10 ms silence ends a frame; in the test below, bytes fed at 0 are released at 10.
    RequestAssembler assembler{10};
    std::vector<uint8_t> frame;
};

TEST_F(AssemblerTest, CompletesAFrameByLengthWithoutWaitingForSilence) {
    Feed("01 66 46 00", 0);
    EXPECT_FALSE(assembler.Next(1, &frame));
    Feed("00 02 04 41 88 00 00 9F", 1);
    EXPECT_FALSE(assembler.Next(1, &frame));
    Feed("EE", 2);
    // The 13th byte arrives at 2 ms, and the frame is handed out at once by length.
    ASSERT_TRUE(assembler.Next(2, &frame));
    EXPECT_EQ(frame, Hex("01 66 46 00 00 02 04 41 88 00 00 9F EE"));
    // With nothing pending there is no silence to wait for, so the result is -1.
    EXPECT_EQ(assembler.MsUntilSilence(2), -1);
}

TEST_F(AssemblerTest, SkipsNoiseInFrontAndSplitsBackToBackFrames) {
    // The two noise bytes FF 00 in front are skipped, then two 8-byte frames follow back to back.
    Feed("FF 00 01 67 26 18 00 02 3E 8C 01 04 00 00 00 14 F0 05", 0);
    ASSERT_TRUE(assembler.Next(0, &frame));
    EXPECT_EQ(frame, Hex("01 67 26 18 00 02 3E 8C"));
    ASSERT_TRUE(assembler.Next(0, &frame));
    EXPECT_EQ(frame, Hex("01 04 00 00 00 14 F0 05"));
    EXPECT_FALSE(assembler.Next(0, &frame));
}

TEST_F(AssemblerTest, KeepsEveryRequestOfAReadWhenTheMasterSentThemWithoutWaiting) {
    // A server reads up to 512 bytes at once: 64 requests of 8 bytes, then
    // a cut one whose rest comes with the next read.
    std::vector<uint8_t> burst;
    for (int address = 1; address <= 65; ++address) {
        std::vector<uint8_t> request{uint8_t(address), 0x67, 0x5F, 0x00, 0x00, 0x08};
        AppendCrc(&request);
        burst.insert(burst.end(), request.begin(), request.end());
    }
    // 515 bytes is 64 × 8 = 512 full requests plus the first 3 bytes of the 65th.
    assembler.Feed(burst.data(), 515, 0);
    for (int address = 1; address <= 64; ++address) {
        ASSERT_TRUE(assembler.Next(0, &frame)) << address;
        EXPECT_EQ(frame[0], address);
    }
    // The 3-byte partial request is held back, not emitted.
    EXPECT_FALSE(assembler.Next(0, &frame));
    // The remaining 5 bytes arrive 1 ms later, well inside the silence, so they join the held 3
    // bytes into one frame.
    assembler.Feed(burst.data() + 515, burst.size() - 515, 1);
    ASSERT_TRUE(assembler.Next(1, &frame));
    EXPECT_EQ(frame[0], 65);
}

TEST_F(AssemblerTest, EndsAnUnknownLayoutAtTheSilenceAndDropsStaleHalves) {
    Feed("01 2B 0E 01 00", 0);
    // 0x2B has no known length, so at 5 ms the assembler still waits, with 5 ms of silence left.
    EXPECT_FALSE(assembler.Next(5, &frame));
    EXPECT_EQ(assembler.MsUntilSilence(5), 5);
    ASSERT_TRUE(assembler.Next(10, &frame));
    EXPECT_EQ(frame, Hex("01 2B 0E 01 00"));

    // Half a read, then silence: the half must not spoil the next request.
    Feed("01 67 26", 20);
    // The half frame arrived at 20 and this one at 40; that 20 ms gap exceeds the 10 ms silence,
    // so the old bytes are dropped instead of being prefixed to this frame.
    Feed("01 67 26 18 00 02 3E 8C", 40);
    ASSERT_TRUE(assembler.Next(40, &frame));
    EXPECT_EQ(frame, Hex("01 67 26 18 00 02 3E 8C"));
}

TEST_F(AssemblerTest, TurnsRandomLineNoiseIntoNothingButCheckedFrames) {
    // Whatever comes off the line, only frames with a good CRC (or unknown
    // layouts after the silence) come out, and nothing crashes.
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed keeps the noise the same on every run.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    int64_t ms = 0;
    for (int burst = 0; burst < 2000; ++burst) {
        // Bursts are 1 to 40 bytes long.
        std::vector<uint8_t> noise(1 + next() % 40);
        for (auto& b : noise) b = next();
        if (burst % 7 == 0 && noise.size() > 1) noise[1] = kFnReadParams;  // lure the length rule
        assembler.Feed(noise.data(), noise.size(), ms);
        // Gaps of 0 to 14 ms, so some stay inside the 10 ms silence and some pass it.
        ms += next() % 15;
        while (assembler.Next(ms, &frame)) {
            // Frames whose length came from the function code must carry a good CRC; unknown
            // layouts ended by silence are not CRC-checked.
            if (RequestLength(frame.data(), frame.size()) >= 0)
                EXPECT_TRUE(CrcMatches(frame.data(), frame.size()));
            SlaveRequest request;
            // The decode result is ignored; the test only requires that decoding arbitrary frames
            // runs to completion.
            DecodeRequest(frame.data(), frame.size(), &request);
        }
    }
}

}  // namespace
}  // namespace tarvo::sim
