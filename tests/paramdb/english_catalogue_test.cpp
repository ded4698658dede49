// The English table beside the Chinese catalogues: complete for both
// catalogues, free of Chinese, within the fields' size, keeping the short
// codes, and in force only while English is chosen.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "paramdb/CatalogueLanguage.h"
#include "paramdb/ParamDb.h"

namespace tarvo {
namespace {

bool HasChinese(const std::string& text) {
    // Every CJK ideograph and full-width sign is three bytes in UTF-8 led by 0xE3..0xEF.
    for (unsigned char c : text)
        if (c >= 0xE3 && c <= 0xEF) return true;
    return false;
}

std::string Field(const char* field) {
    return std::string(field, strnlen(field, kTextSize));
}

std::string CodeOf(const std::string& name) {
    const std::size_t dashes = name.rfind("--");
    return dashes == std::string::npos ? std::string() : name.substr(dashes + 2);
}

// Every text of both catalogues a user reads: group names, row names, options.
std::vector<std::string> CatalogueTexts() {
    std::vector<std::string> texts;
    for (auto* catalogue : {&OlderCatalogue, &NewerCatalogue}) {
        uint8_t count = 0;
        const ParamGroup* groups = catalogue(&count);
        for (uint8_t g = 0; g < count; ++g) {
            texts.push_back(Field(groups[g].name));
            for (uint8_t r = 0; r < groups[g].rowCount; ++r)
                texts.push_back(Field(groups[g].firstRow[r].name));
        }
    }
    for (const OptionText& option : kOptionTable) texts.push_back(Field(option.text));
    return texts;
}

class LanguageGuard {
  public:
    explicit LanguageGuard(CatalogueLanguage language) { SetCatalogueLanguage(language); }
    ~LanguageGuard() { SetCatalogueLanguage(CatalogueLanguage::Chinese); }
};

TEST(EnglishCatalogueTest, EveryChineseTextHasEnglishThatFitsAndKeepsItsCode) {
    for (const std::string& text : CatalogueTexts()) {
        if (!HasChinese(text)) continue;
        SCOPED_TRACE(text);
        const char* english = EnglishCatalogueText(text.c_str());
        ASSERT_NE(english, nullptr);
        EXPECT_FALSE(HasChinese(english));
        EXPECT_LT(std::strlen(english), std::size_t(kTextSize));
        EXPECT_EQ(CodeOf(english), CodeOf(text));
    }
}

TEST(EnglishCatalogueTest, NamesFollowTheLanguageInForceAndTheSourceNameNever) {
    ParamBuildIndex(kNewCatalogueVersion);
    // 备份 (the last group) and 输入1's 输入信号类型--IT with its option 0.
    const uint8_t backup = ParamGroupCount() - 1;
    char name[kTextSize + 1] = {};
    char source[kTextSize + 1] = {};
    char option[kTextSize + 1] = {};
    const auto read = [&] {
        std::memset(name, 0, sizeof name);
        std::memset(source, 0, sizeof source);
        std::memset(option, 0, sizeof option);
        ParamGroupName(backup, name, kTextSize);
        ParamGroupSourceName(backup, source, kTextSize);
        ParamRowOptionText(1, 2, 23, option, kTextSize);
    };
    read();
    EXPECT_STREQ(name, "备份");
    EXPECT_STREQ(source, "备份");
    EXPECT_STREQ(option, "电阻");
    {
        LanguageGuard english(CatalogueLanguage::English);
        read();
        EXPECT_STREQ(name, "Backup");
        EXPECT_STREQ(source, "备份");
        EXPECT_STREQ(option, "Resistance");
        EXPECT_STREQ(CatalogueText("零点修正--IA"), "Zero offset--IA");
        EXPECT_STREQ(CatalogueText("Pt100"), "Pt100");
    }
    read();
    EXPECT_STREQ(name, "备份");
}

}  // namespace
}  // namespace tarvo
