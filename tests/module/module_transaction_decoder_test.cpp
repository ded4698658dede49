// Decoding the transaction record with the module's catalogue, against both
// catalogues: a parameter page's row and its value as the page shows it, an
// option text, a live-value row, the key register and the status words it
// asks for, and registers the catalogue does not name.
#include <gtest/gtest.h>

#include "measurement/MeasurementText.h"
#include "module/CellValue.h"
#include "module/StatusQueryTracker.h"
#include "module/TransactionDecoder.h"
#include "module/ValueConversion.h"
#include "paramdb/CatalogueLanguage.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

constexpr int32_t kOlder = 134;
constexpr int32_t kNewer = 136;

TransactionRecord Read(uint8_t function, uint16_t start, std::vector<float> values) {
    TransactionRecord r;
    r.slave = 1;
    r.function = function;
    r.start = start;
    r.count = static_cast<uint16_t>(2 * values.size());
    r.valueCount = static_cast<uint8_t>(std::min<size_t>(values.size(), kRecordValues));
    for (int i = 0; i < r.valueCount; ++i) r.values[i] = values[i];
    return r;
}

// The decoder as a window builds it once the pages were read: the index's
// decimals, which a page fill stores from the module's status words.
TransactionDecoder DecoderAfterPages(int32_t firmware, const std::vector<int32_t>& realRows) {
    ParamBuildIndex(firmware);
    for (int32_t address : realRows) ParamSetAddressStatus(address, 0x20 | 2);  // two places
    const uint8_t decimals[13] = {1, 2, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    return TransactionDecoder(firmware, 8, decimals, TransactionDecoder::IndexDecimals());
}

TEST(TransactionDecoder, NamesPageRowsAndShowsValuesAsThePagesDoInBothCatalogues) {
    struct Case {
        int32_t firmware;
        uint16_t reg;
        float value;
        const char* page;
        const char* code;
        const char* name;
        const char* text;  // what the page shows
    };
    const Case cases[] = {
        // An option text: 输入信号类型 of channel 1, option 1.
        {kOlder, 1036, 1.0f, "输入1", "IT", "输入信号类型", "Pt100"},
        {kNewer, 1036, 1.0f, "输入1", "IT", "输入信号类型", "Pt100"},
        // A number without an option text shows as the page shows it.
        {kNewer, 1036, 77.0f, "输入1", "IT", "输入信号类型", "77 (无此选项)"},
        // A real row with the places the module reported.
        {kOlder, 1060, 3.14159f, "输入2", "IA", "零点修正", "3.14"},
        // The channel count lives in each catalogue's backup page.
        {kOlder, 9752, 8.0f, "备份", "CHANS", "", "8"},
        {kNewer, 16366, 6.0f, "备份", "CHANS", "", "6"},
        {kNewer, 16290, 1.0f, "通讯特性", "MOD对调3,4功能", "", "ON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firmware) + " " + std::to_string(c.reg));
        const TransactionDecoder decoder = DecoderAfterPages(c.firmware, {c.reg / 2});
        const auto decoded = decoder.Decode(Read(103, c.reg, {c.value}), false);
        ASSERT_EQ(decoded.size(), 1u);
        EXPECT_EQ(decoded[0].meaning, RegisterMeaning::Parameter);
        EXPECT_EQ(decoded[0].reg, c.reg);
        EXPECT_EQ(decoded[0].address, c.reg / 2);
        EXPECT_EQ(decoded[0].page, c.page);
        EXPECT_EQ(decoded[0].code, c.code);
        EXPECT_EQ(decoded[0].name, c.name);
        EXPECT_EQ(decoded[0].text, c.text);
        EXPECT_EQ(decoded[0].text, ParamCellText(c.reg / 2, c.value)) << "as the page shows it";
        EXPECT_TRUE(decoder.Names(Read(103, c.reg, {c.value}), c.code));
    }
}

// The catalogue language for one test, Chinese again after it.
struct CatalogueLanguageFor {
    explicit CatalogueLanguageFor(CatalogueLanguage language) { SetCatalogueLanguage(language); }
    ~CatalogueLanguageFor() { SetCatalogueLanguage(CatalogueLanguage::Chinese); }
};

TEST(TransactionDecoder, ARowIsNamedInTheLanguageInForceAndFoundByEitherLanguagesName) {
    const TransactionDecoder decoder = DecoderAfterPages(kNewer, {});
    // 输入信号类型 of channel 1, option 23 (电阻).
    const TransactionRecord type = Read(103, 1036, {23.0f});
    struct Case {
        CatalogueLanguage language;
        const char* page;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {CatalogueLanguage::Chinese, "输入1", "输入信号类型", "电阻"},
        {CatalogueLanguage::English, "Input 1", "Input signal type", "Resistance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        CatalogueLanguageFor language(c.language);
        const auto decoded = decoder.Decode(type, false);
        ASSERT_EQ(decoded.size(), 1u);
        EXPECT_EQ(decoded[0].page, c.page);
        EXPECT_EQ(decoded[0].code, "IT");
        EXPECT_EQ(decoded[0].name, c.name);
        EXPECT_EQ(decoded[0].text, c.text);
        // A filter typed in either language goes on finding the row.
        for (const char* needle : {"输入1/IT 输入信号", "Input 1/IT", "signal type"})
            EXPECT_TRUE(decoder.Names(type, needle)) << needle;
        for (const char* needle : {"输入2/IT", "Input 2/IT", "Zero offset"})
            EXPECT_FALSE(decoder.Names(type, needle)) << needle;
    }
}

TEST(TransactionDecoder, WhatOneCatalogueLacksIsAPlainRegister) {
    // CHANS of the newer catalogue and the communication features are not
    // in the older one; 30000 is in neither.
    for (const auto& [firmware, reg] :
         {std::pair{kOlder, uint16_t(16366)}, std::pair{kOlder, uint16_t(16290)},
          std::pair{kNewer, uint16_t(9752)}, std::pair{kNewer, uint16_t(30000)}}) {
        SCOPED_TRACE(reg);
        const TransactionDecoder decoder = DecoderAfterPages(firmware, {});
        const auto decoded = decoder.Decode(Read(103, reg, {2.5f}), false);
        ASSERT_EQ(decoded.size(), 1u);
        EXPECT_EQ(decoded[0].meaning, RegisterMeaning::Register);
        EXPECT_EQ(decoded[0].reg, reg);
        EXPECT_EQ(decoded[0].text, "2.5");
        EXPECT_FALSE(decoder.Names(Read(103, reg, {2.5f}), "CHANS"));
    }
}

TEST(TransactionDecoder, LiveValueRowsAreTheMeasurementGridsRowsWithItsTexts) {
    const TransactionDecoder decoder = DecoderAfterPages(kNewer, {});
    TransactionRecord poll = Read(4, 0, {23.64f, 100.256f, -88888.0f, 99999.0f});
    poll.count = 20;  // eight channels and both cold junctions; four kept
    const auto decoded = decoder.Decode(poll, false);
    ASSERT_EQ(decoded.size(), 10u);
    EXPECT_EQ(decoded[0].meaning, RegisterMeaning::Measurement);
    EXPECT_EQ(decoded[0].code, "通道1");
    EXPECT_EQ(decoded[0].text, "23.6");
    EXPECT_EQ(decoded[1].text, "100.26");
    EXPECT_EQ(decoded[2].text, "------");
    EXPECT_EQ(decoded[3].text, "+OL");
    EXPECT_FALSE(decoded[4].hasValue) << "the entry keeps four values";
    EXPECT_EQ(decoded[8].code, "冷端CH1");
    EXPECT_EQ(decoded[9].code, "冷端CH8");
    EXPECT_TRUE(decoder.Names(poll, "冷端"));

    // With the reply frame every value is shown.
    std::vector<uint8_t> reply = {1, 4, 40};
    for (int i = 0; i < 10; ++i) reply.insert(reply.end(), {0x41, 0x20, 0, 0});  // 10.0
    reply.insert(reply.end(), {0, 0});
    poll.result = 0;
    const auto full = decoder.Decode(poll, false, &reply);
    ASSERT_EQ(full.size(), 10u);
    EXPECT_EQ(full[9].text, "10.0");
}

TEST(TransactionDecoder, TheKeyRegisterAndTheStatusWordsItAsksFor) {
    const TransactionDecoder decoder = DecoderAfterPages(kNewer, {});
    TransactionRecord code = Read(102, 0, {KeyValue(4004)});
    TransactionRecord query = Read(102, 0, {KeyValue(StatusQueryKey())});
    TransactionRecord status = Read(103, 1036, {static_cast<float>(0x301003)});
    TransactionRecord value = Read(103, 1036, {1.0f});
    EXPECT_EQ(decoder.Decode(code, false)[0].meaning, RegisterMeaning::Key);
    EXPECT_EQ(decoder.Decode(code, false)[0].text, "4004");
    EXPECT_EQ(decoder.Decode(query, false)[0].meaning, RegisterMeaning::StatusKey);
    // As the module's master records an access code: masked, its value zeroed.
    TransactionRecord masked = Read(102, 0, {0.0f});
    masked.masked = true;
    EXPECT_EQ(decoder.Decode(masked, false)[0].meaning, RegisterMeaning::Key);
    EXPECT_EQ(decoder.Decode(masked, false)[0].text, "****");

    StatusQueryTracker tracker;
    EXPECT_FALSE(tracker.Take(query));
    EXPECT_TRUE(tracker.Take(status));
    EXPECT_FALSE(tracker.Take(value)) << "only the read right after the key";
    EXPECT_FALSE(tracker.Take(code));
    EXPECT_FALSE(tracker.Take(value));
    const auto word = decoder.Decode(status, true);
    EXPECT_EQ(word[0].meaning, RegisterMeaning::StatusWord);
    EXPECT_EQ(word[0].code, "IT");
    EXPECT_EQ(word[0].text, "0x301003");
}

TEST(TransactionDecoder, WithoutAModuleOnlyTheIdentityAndTheKeyAreNamed) {
    const TransactionDecoder decoder;
    // "KVT742-136" in the first identity block, as the wire carries it.
    TransactionRecord identity = Read(103, 24320, {});
    identity.count = 8;
    std::vector<uint8_t> reply = {1,   103, 16, 'K', 'V', 'T', '7', '4', '2', '-', '1',
                                  '3', '6', 0,  0,   0,   0,   0,   0,   0,   0};
    const auto decoded = decoder.Decode(identity, false, &reply);
    ASSERT_EQ(decoded.size(), 4u);
    EXPECT_EQ(decoded[0].meaning, RegisterMeaning::Identity);
    std::string text;
    for (const auto& v : decoded) text += v.text;
    EXPECT_EQ(text, "KVT742-136");
    EXPECT_EQ(decoder.Decode(Read(103, 1036, {1.0f}), false)[0].meaning, RegisterMeaning::Register);
    EXPECT_EQ(decoder.Decode(Read(4, 0, {1.0f}), false)[0].meaning, RegisterMeaning::Register);
}

}  // namespace
}  // namespace tarvo
