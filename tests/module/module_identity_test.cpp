/*
 * Tests the module identity read and the helpers around it. LoadIdentity packs a text into the
 * fake's identity registers. IdentifyModule then reads it in 16-byte blocks of four values and
 * stops after the first block holding a NUL, or after four blocks. It parses the firmware version
 * from the digits after the last hyphen, but only when the model code appears. Further tests pin
 * the channel-count register chosen by version, the truncation and saturation of register values,
 * and the key code read as unsigned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "FakeRegisterAccess.h"
#include "Identity.h"
#include "ValueConversion.h"

namespace tarvo {
namespace {

using test::FakeRegisterAccess;
using test::Read103;

// Loads `text` into the identity registers as the module holds it: each
// 32-bit value carries four bytes most significant first on the wire, and the
// access hands values over in host order.
void LoadIdentity(FakeRegisterAccess& fake, const std::string& text) {
    // Zero-filled, so a text shorter than the identity leaves NUL bytes after it, and a longer one
    // is cut at kIdentitySize.
    uint8_t bytes[kIdentitySize] = {};
    std::memcpy(bytes, text.data(), std::min<size_t>(text.size(), kIdentitySize));
    for (int v = 0; v < kIdentitySize / 4; ++v) {
        uint8_t word[4];
        std::memcpy(word, bytes + 4 * v, 4);
        // On a little-endian host the bytes are reversed so that the float's memory holds them in
        // wire order, most significant first.
        if constexpr (std::endian::native == std::endian::little) std::reverse(word, word + 4);
        // Each value spans two registers, so value v sits at kIdentityRegister + 2v.
        fake.params[static_cast<uint16_t>(kIdentityRegister + 2 * v)] = std::bit_cast<float>(word);
    }
}

struct IdentityCase {
    const char* name;
    std::string text;
    int32_t version;
    size_t blocksRead;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.name;
}

class IdentifyModuleTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(IdentifyModuleTest, ReadsBlocksUpToTheFirstNulAndParsesTheVersion) {
    const IdentityCase& c = GetParam();
    FakeRegisterAccess fake;
    LoadIdentity(fake, c.text);
    uint8_t identity[kIdentitySize];
    EXPECT_EQ(IdentifyModule(fake, nullptr, 1, "KVT742", identity), c.version);
    ASSERT_EQ(fake.log.size(), c.blocksRead);
    for (size_t i = 0; i < c.blocksRead; ++i) {
        // Block i starts eight registers, that is four values, past block i - 1.
        EXPECT_EQ(fake.log[i], Read103(static_cast<uint16_t>(kIdentityRegister + 8 * i), 4));
    }
    // Only the bytes actually read are compared; one block shows at most 16 characters.
    const size_t shown = std::min<size_t>(c.text.size(), 16 * c.blocksRead);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(identity), shown), c.text.substr(0, shown));
}

// The block count follows the first NUL. The 10-character text ends in block 1, the 18-character
// one in block 2 and the 39-character one in block 3, and 64 characters with no NUL stop after
// four blocks. The version is what follows the last hyphen, after spaces and a sign, up to the
// first non-digit, and it saturates at the int32 maximum. A missing model code, a missing hyphen
// or no digits give 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, IdentifyModuleTest,
    ::testing::Values(
        IdentityCase{"Short", "KVT742-136", 136, 1},
        IdentityCase{"OlderFirmware", "TARVO KVT742 V-134", 134, 2},
        IdentityCase{"FortyCharacters", std::string(28, 'x') + " KVT742-1350", 1350, 3},
        IdentityCase{"NoNulInSixtyFourBytes", std::string(54, 'x') + "KVT742-135", 135, 4},
        IdentityCase{"NoModelCode", "KVT741-136", 0, 1},
        IdentityCase{"ModelCodeAfterTheVersion", "V-135 KVT742", 135, 1},
        IdentityCase{"NoHyphen", "KVT742 V136", 0, 1},
        IdentityCase{"NoDigitsAfterLastHyphen", "KVT742-136-abc", 0, 1},
        IdentityCase{"SpaceAndSign", "KVT742- +77x", 77, 1},
        IdentityCase{"VersionBeyond32Bits", "KVT742-99999999999",
                     std::numeric_limits<int32_t>::max(), 2}),
    [](const auto& info) { return info.param.name; });

TEST(IdentifyModule, FailedBlockReadGivesMinusOneAndStops) {
    FakeRegisterAccess fake;
    LoadIdentity(fake, std::string(40, 'x') + "KVT742-136");
    // Failing the second transaction ends the read there, so no third block is asked for.
    fake.FailTransaction(1);
    EXPECT_EQ(IdentifyModule(fake, nullptr, 1, "KVT742", nullptr), -1);
    EXPECT_EQ(fake.log.size(), 2u);
}

TEST(ParseFirmwareVersion, NeverLooksPastTheGivenSize) {
    // The digits after byte 64 must not extend the version.
    std::string text = std::string(54, 'x') + "KVT742-135" + "999";
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    EXPECT_EQ(ParseFirmwareVersion(bytes, 64, "KVT742"), 135);
    // Sixty bytes end right after the model code, so no hyphen or digits are left to parse.
    EXPECT_EQ(ParseFirmwareVersion(bytes, 60, "KVT742"), 0);  // model code cut off
    // Without a model code to look for, no version is found.
    EXPECT_EQ(ParseFirmwareVersion(bytes, 64, nullptr), 0);
}

TEST(ChannelCount, RegisterFollowsTheVersionThreshold) {
    // An unknown version (-1) and any version below 135 use the older register.
    EXPECT_EQ(ChannelCountRegister(-1), 9752);
    EXPECT_EQ(ChannelCountRegister(134), 9752);
    EXPECT_EQ(ChannelCountRegister(135), 16366);
}

TEST(ChannelCount, ReadTruncatesAndRefusesMoreThanNine) {
    struct Case {
        float reported;
        int32_t result;
        uint8_t count;
    };
    // A count above nine is still stored but reported as too large. Counts truncate toward zero
    // and saturate to 0..255, so 1e9 gives 255 and -3 gives 0.
    for (const Case& c :
         {Case{8.9f, 1, 8}, Case{9.0f, 1, 9}, Case{10.0f, kChannelCountTooLarge, 10},
          Case{1e9f, kChannelCountTooLarge, 255}, Case{-3.0f, 1, 0}}) {
        FakeRegisterAccess fake;
        fake.params[16366] = c.reported;
        uint8_t count = 99;
        EXPECT_EQ(ReadChannelCount(fake, nullptr, 1, 136, &count), c.result) << c.reported;
        EXPECT_EQ(count, c.count) << c.reported;
    }
    FakeRegisterAccess fake;
    // With its only transaction failing, the count keeps its earlier value; version 100 reads the
    // older register.
    fake.FailTransaction(0);
    uint8_t count = 6;
    EXPECT_EQ(ReadChannelCount(fake, nullptr, 1, 100, &count), -1);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(fake.log.at(0), Read103(9752));
}

TEST(ValueConversion, TruncatesTowardZeroAndSaturates) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        float value;
        int32_t whole;
        uint8_t byte;
    };
    // Truncation goes toward zero, out-of-range and infinite values saturate, and NaN becomes 0.
    // The byte form also clamps negatives to 0 and 300 to 255.
    for (const Case& c :
         {Case{2.9f, 2, 2}, Case{-2.9f, -2, 0}, Case{3e9f, kMax, 255}, Case{-3e9f, kMin, 0},
          Case{kInf, kMax, 255}, Case{-kInf, kMin, 0},
          Case{std::numeric_limits<float>::quiet_NaN(), 0, 0}, Case{300.0f, 300, 255}}) {
        EXPECT_EQ(TruncateToInt32(c.value), c.whole) << c.value;
        EXPECT_EQ(TruncateToUint8(c.value), c.byte) << c.value;
    }
}

TEST(ValueConversion, KeyIsTheCodeReadAsUnsigned) {
    EXPECT_EQ(KeyValue(7307), 7307.0f);
    // -1 read as unsigned is 4294967295, which rounds to 2^32 as a float.
    EXPECT_EQ(KeyValue(-1), 4294967296.0f);
}

}  // namespace
}  // namespace tarvo
