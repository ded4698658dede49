// The compiled-in catalogues: the version rule, the group tables and the
// invariants every row must keep.

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

// One compiled-in catalogue with a label for failure traces.
struct Catalogue {
    const char* label;
    const ParamGroup* groups;
    uint8_t count;
};

// Each accessor returns the group table and writes its group count through the pointer.
std::vector<Catalogue> BothCatalogues() {
    Catalogue older{"older", nullptr, 0};
    Catalogue newer{"newer", nullptr, 0};
    older.groups = OlderCatalogue(&older.count);
    newer.groups = NewerCatalogue(&newer.count);
    return {older, newer};
}

struct VersionCase {
    int32_t version;
    uint8_t groups;
    std::vector<std::pair<std::string, uint8_t>> tail;  // names and row counts of the last groups
};

// Versions below 135, 0 included, give the older 20 groups; 135 and above give 21, where 通讯特性 sits
// before 备份 and 备份 has 10 rows instead of 12.
TEST(CatalogueTest, FirmwareVersionSelectsCatalogue) {
    const VersionCase cases[] = {
        {0, 20, {{"标定8", 10}, {"备份", 12}}},
        {134, 20, {{"标定8", 10}, {"备份", 12}}},
        {135, 21, {{"标定8", 10}, {"通讯特性", 8}, {"备份", 10}}},
        {1000, 21, {{"标定8", 10}, {"通讯特性", 8}, {"备份", 10}}},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.version);
        uint8_t count = 0;
        const ParamGroup* groups = CatalogueForVersion(c.version, &count);
        ASSERT_EQ(count, c.groups);
        // Index of the first checked group: for 21 groups and a three-entry tail it is 18, so
        // groups 18 to 20.
        const std::size_t first = count - c.tail.size();
        for (std::size_t i = 0; i < c.tail.size(); ++i) {
            EXPECT_STREQ(groups[first + i].name, c.tail[i].first.c_str());
            EXPECT_EQ(groups[first + i].rowCount, c.tail[i].second);
        }
    }
}

// Groups 0 to 18 are identical in both catalogues; group 0 has flags and mask 0 yet one row, the
// placeholder.
TEST(CatalogueTest, SharedGroupsHaveListedFlagsMasksAndRows) {
    struct GroupCase {
        uint8_t group;
        const char* name;
        uint8_t flags, mask, rows;
    };
    const GroupCase cases[] = {
        {0, "INVALID", 0x00, 0x00, 1},  {1, "输入1", 0x10, 0x03, 11}, {8, "输入8", 0x10, 0x03, 11},
        {9, "公共参数", 0x20, 0x1F, 7}, {10, "通讯", 0x20, 0x02, 6},  {11, "标定1", 0x10, 0x10, 10},
        {18, "标定8", 0x10, 0x10, 10},
    };
    for (const Catalogue& cat : BothCatalogues()) {
        for (const GroupCase& c : cases) {
            SCOPED_TRACE(std::string(cat.label) + " group " + std::to_string(c.group));
            const ParamGroup& g = cat.groups[c.group];
            EXPECT_STREQ(g.name, c.name);
            EXPECT_EQ(g.flags, c.flags);
            EXPECT_EQ(g.levelMask, c.mask);
            EXPECT_EQ(g.rowCount, c.rows);
            EXPECT_EQ(g.spare, 0);
        }
    }
    // Groups 19 and 20 have these values only in the newer catalogue.
    uint8_t count = 0;
    const ParamGroup* newer = NewerCatalogue(&count);
    EXPECT_EQ(newer[19].flags, 0x00);
    EXPECT_EQ(newer[19].levelMask, 0x08);
    EXPECT_EQ(newer[20].flags, 0x20);
    EXPECT_EQ(newer[20].levelMask, 0x14);
}

// Row 0 of group 0 has address 0, which no real row may have, since every other row's address is
// at least 1.
TEST(CatalogueTest, PlaceholderRowIsEmptyButForVariantMask) {
    for (const Catalogue& cat : BothCatalogues()) {
        const ParamDescriptor& d = cat.groups[0].firstRow[0];
        EXPECT_STREQ(d.name, "INVA");
        EXPECT_EQ(d.address, 0);
        EXPECT_EQ(d.variantMask, 0x3Fu);
        EXPECT_EQ(d.attributes | d.decimalWord, 0u);
        EXPECT_EQ(d.defaultValue | d.minimum | d.maximum, 0);
        EXPECT_EQ(d.options, nullptr);
    }
}

// The kind sits in bits 8 to 11 of attributes, and two kinds count as enumerations.
bool IsEnumeration(const ParamDescriptor& d) {
    const uint32_t kind = d.attributes & 0xF00;
    return kind == kKindEnum || kind == kKindEnum2;
}

// Attributes must fit in 16 bits and be one of the listed words; a decimal word is allowed only on
// the real kind, from four values; the default lies between minimum and maximum.
void ExpectRowInvariants(const ParamDescriptor& d) {
    SCOPED_TRACE(d.name);
    EXPECT_GE(d.address, 1);
    EXPECT_LE(d.address, kMaxParamAddress);
    EXPECT_EQ(d.variantMask, 0x3Fu);
    EXPECT_EQ(d.attributes & 0xFFFF0000u, 0u);
    const std::set<uint32_t> words = {0x1100, 0x1200, 0x1300, 0x0100, 0x0300, 0x4200, 0x4300,
                                      0x4304, 0x0143, 0x0304, 0x0105, 0x0112, 0x0114};
    EXPECT_TRUE(words.count(d.attributes)) << std::hex << d.attributes;
    if ((d.attributes & 0xF00) == kKindReal) {
        EXPECT_TRUE(std::set<uint32_t>({0x300, 0x20282, 0x30383, 0x10181}).count(d.decimalWord));
    } else {
        EXPECT_EQ(d.decimalWord, 0u);
    }
    EXPECT_LE(d.minimum, d.defaultValue);
    EXPECT_LE(d.defaultValue, d.maximum);
    // An enumeration's values 0 to maximum index its options, so its list must start at entry 2 or
    // later and its last option must still lie inside kOptionTable.
    if (IsEnumeration(d)) {
        ASSERT_NE(d.options, nullptr);
        // The pointer difference gives the list's start index, e.g. a list at entry 10 with
        // maximum 5 needs kOptionCount of at least 16.
        const std::ptrdiff_t first = d.options - kOptionTable;
        EXPECT_GE(first, 2);  // entries 0 and 1 belong to no row
        EXPECT_LE(first + d.maximum, kOptionCount - 1);
        EXPECT_EQ(d.minimum, 0);
    } else {
        EXPECT_EQ(d.options, nullptr);
    }
}

// Group 0 is skipped; every other row must keep the invariants, and addresses must be unique
// across all groups of a catalogue, the lowest being 3, group 9 row 0.
TEST(CatalogueTest, EveryRowKeepsTheRecordInvariants) {
    for (const Catalogue& cat : BothCatalogues()) {
        SCOPED_TRACE(cat.label);
        std::set<int32_t> addresses;
        int rows = 0;
        for (uint8_t g = 1; g < cat.count; ++g) {
            EXPECT_EQ(cat.groups[g].flags & 0x0F, kGroupPlain);
            for (uint8_t r = 0; r < cat.groups[g].rowCount; ++r) {
                const ParamDescriptor& d = cat.groups[g].firstRow[r];
                ExpectRowInvariants(d);
                EXPECT_TRUE(addresses.insert(d.address).second) << "duplicate " << d.address;
                ++rows;
            }
        }
        EXPECT_LT(rows + 2, 16384);
        EXPECT_EQ(*addresses.begin(), 3);
    }
}

// Options are compared as pointers, so channel copies must share one option list, not merely equal
// ones.
bool SameExceptAddress(const ParamDescriptor& a, const ParamDescriptor& b) {
    return std::strcmp(a.name, b.name) == 0 && a.variantMask == b.variantMask &&
           a.attributes == b.attributes && a.decimalWord == b.decimalWord &&
           a.defaultValue == b.defaultValue && a.minimum == b.minimum && a.maximum == b.maximum &&
           a.options == b.options;
}

// Row r of channel ch sits at base + stride × ch + r: channel 7 (group 8) row 3 is 516 + 98 + 3 =
// 617. The input stride of 14 exceeds the 11 rows, leaving three unowned addresses per channel.
TEST(CatalogueTest, ChannelBlocksDifferOnlyByAddressStride) {
    struct Block {
        uint8_t firstGroup;
        int32_t base, stride;
        uint8_t rows;
    };
    const Block blocks[] = {{1, 516, 14, 11}, {11, 4096, 10, 10}};
    for (const Catalogue& cat : BothCatalogues()) {
        for (const Block& b : blocks) {
            const ParamGroup* one = &cat.groups[b.firstGroup];
            for (uint8_t ch = 0; ch < 8; ++ch) {
                const ParamGroup& g = one[ch];
                ASSERT_EQ(g.rowCount, b.rows);
                for (uint8_t r = 0; r < b.rows; ++r) {
                    SCOPED_TRACE(std::string(cat.label) + " " + g.firstRow[r].name);
                    EXPECT_TRUE(SameExceptAddress(g.firstRow[r], one->firstRow[r]));
                    EXPECT_EQ(g.firstRow[r].address, b.base + b.stride * ch + r);
                }
            }
        }
    }
}

// Options shared by many rows and the lists other procedures rely on.
TEST(CatalogueTest, OptionStretchesStartAtListedEntries) {
    uint8_t count = 0;
    const ParamGroup* older = OlderCatalogue(&count);
    const ParamDescriptor* input = older[1].firstRow;
    // Each index counts from the row's own options pointer, not from the start of kOptionTable.
    EXPECT_STREQ(input[2].options[0].text, "-OFF");  // 输入信号类型--IT
    EXPECT_STREQ(input[2].options[17].text, "0-20mA");
    EXPECT_STREQ(input[2].options[25].text, "电位器");
    EXPECT_STREQ(input[3].options[0].text, "格式00000.");
    EXPECT_STREQ(input[6].options[1].text, "ON");
    EXPECT_STREQ(older[10].firstRow[1].options[2].text, "9600bps");
    EXPECT_STREQ(older[19].firstRow[4].options[2].text, "参数初始化,保留变送标定");
    EXPECT_STREQ(older[19].firstRow[7].options[7].text, "TC-ASCII协议采用自由格式");
}

// Converts into a fixed 256-byte buffer; a missing converter, an unconvertible character or output
// too long for the buffer yields a text starting with '<', which ExpectFitsInGbk takes as failure.
std::string ToGbk(const char* utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "<no GBK converter>";
    char out[256] = {};
    // iconv takes a non-const input pointer, which it advances over the consumed bytes.
    char* in = const_cast<char*>(utf8);
    std::size_t inLeft = std::strlen(utf8);
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    const std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // iconv returns (size_t)−1 on failure; leftover input also means the text was not fully
    // converted.
    if (done == static_cast<std::size_t>(-1) || inLeft != 0) return "<not representable>";
    return std::string(out, outPtr);
}

void ExpectFitsInGbk(const char* text) {
    // The terminator must lie within the field's kTextSize bytes before strlen in ToGbk reads the
    // text.
    ASSERT_NE(std::memchr(text, '\0', kTextSize), nullptr) << "unterminated text";
    const std::string gbk = ToGbk(text);
    EXPECT_NE(gbk.front(), '<') << text << ": " << gbk;
    EXPECT_LE(gbk.size(), 63u) << text;
}

TEST(CatalogueTest, EveryTextFitsIn63BytesOfGbk) {
    // Each ASCII character is one byte: 标, 定 and Ω give 6, the digits and --RL give 6, so 12.
    EXPECT_EQ(ToGbk("标定10Ω--RL").size(), 12u);  // two bytes per character in GBK
    for (const OptionText& option : kOptionTable) ExpectFitsInGbk(option.text);
    for (const Catalogue& cat : BothCatalogues()) {
        for (uint8_t g = 0; g < cat.count; ++g) {
            ExpectFitsInGbk(cat.groups[g].name);
            for (uint8_t r = 0; r < cat.groups[g].rowCount; ++r) {
                ExpectFitsInGbk(cat.groups[g].firstRow[r].name);
            }
        }
    }
}

// Eight distinct four-digit codes, the query key being the last of table 1; a table or index out
// of range, such as table 2, index 4 or table −1, gives −1.
TEST(CatalogueTest, AccessCodesAreFourDigitsAndKeyIsLastOfSecondTable) {
    std::set<int32_t> codes;
    for (int table = 0; table < 2; ++table) {
        for (int i = 0; i < 4; ++i) {
            const int32_t code = AccessCode(table, i);
            EXPECT_GE(code, 1000);
            EXPECT_LE(code, 9999);
            codes.insert(code);
        }
    }
    EXPECT_EQ(codes.size(), 8u);
    EXPECT_EQ(StatusQueryKey(), AccessCode(1, 3));
    EXPECT_EQ(AccessCode(2, 0), -1);
    EXPECT_EQ(AccessCode(0, 4), -1);
    EXPECT_EQ(AccessCode(-1, 0), -1);
}

}  // namespace
}  // namespace tarvo
