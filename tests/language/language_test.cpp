// Which language the environment asks for, the codes of files and options,
// and the English catalogue found and installed from the build tree.

#include "language/Language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "language/AppLanguage.h"
#include "paramdb/CatalogueLanguage.h"

namespace tarvo {
namespace {

// The table shows the variables checked in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG, with the
// first non-empty one deciding. A set variable naming neither language is not skipped: LC_ALL
// "de_DE.UTF-8" gives Chinese even though LC_MESSAGES says English. Chinese is also the result
// when all four are empty or only "C.UTF-8" is set. For a colon list such as "en:zh" or
// "zh_CN:en", its first entry wins. "eng" still counts as English.
TEST(LanguageTest, TheFirstSetLocaleVariableDecides) {
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        Language expected;
    } cases[] = {
        {"", "", "", "", Language::Chinese},
        {"", "", "", "C.UTF-8", Language::Chinese},
        {"", "", "", "en_US.UTF-8", Language::English},
        {"", "", "", "zh_CN.UTF-8", Language::Chinese},
        {"", "", "en_GB.UTF-8", "zh_CN.UTF-8", Language::English},
        {"", "de_DE.UTF-8", "en_GB.UTF-8", "", Language::Chinese},
        {"en:zh", "", "", "zh_CN.UTF-8", Language::English},
        {"zh_CN:en", "", "", "en_US.UTF-8", Language::Chinese},
        {"", "", "", "eng", Language::English},
    };
    for (const Case& c : cases) {
        // The four inputs are joined with "|" so that a failure names the row of the table it came
        // from.
        SCOPED_TRACE(std::string(c.language) + "|" + c.lcAll + "|" + c.lcMessages + "|" + c.lang);
        EXPECT_EQ(LanguageFromLocale(c.language, c.lcAll, c.lcMessages, c.lang), c.expected);
    }
}

// Parsing ignores surrounding spaces and letter case, as " EN " gives English. Any other code,
// including the empty string, gives no value. LanguageCode maps back to the same two lowercase
// codes.
TEST(LanguageTest, CodesReadBothWaysAndNothingElse) {
    EXPECT_EQ(ParseLanguageCode(" EN "), Language::English);
    EXPECT_EQ(ParseLanguageCode("zh"), Language::Chinese);
    EXPECT_FALSE(ParseLanguageCode("de").has_value());
    EXPECT_FALSE(ParseLanguageCode("").has_value());
    EXPECT_STREQ(LanguageCode(Language::English), "en");
    EXPECT_STREQ(LanguageCode(Language::Chinese), "zh");
}

TEST(LanguageTest, EnglishInstallsTheCatalogueAndTheNamesChineseRemovesBoth) {
    int argc = 1;
    char name[] = "language_test";
    char* argv[] = {name, nullptr};
    // The application object has to exist before ApplyLanguage, so that a translator can be
    // installed and QCoreApplication::translate can consult it. Qt keeps a reference to argc and
    // uses argv, so both must outlive app.
    QCoreApplication app(argc, argv);
    const char* source = "参数设置";
    // ASSERT stops the test here when the English catalogue cannot be found in the build tree,
    // instead of going on to misleading translation failures.
    ASSERT_TRUE(ApplyLanguage(Language::English));
    EXPECT_EQ(CurrentLanguage(), Language::English);
    EXPECT_EQ(CurrentCatalogueLanguage(), CatalogueLanguage::English);
    // The "WindowLayout" context and this Chinese source text must match an entry in the installed
    // catalogue, so getting "Parameters" proves it was loaded.
    EXPECT_EQ(QCoreApplication::translate("WindowLayout", source), QStringLiteral("Parameters"));
    // Switching back removes the translator and resets the parameter catalogue language. translate
    // then hands back the source text unchanged.
    ASSERT_TRUE(ApplyLanguage(Language::Chinese));
    EXPECT_EQ(CurrentCatalogueLanguage(), CatalogueLanguage::Chinese);
    EXPECT_EQ(QCoreApplication::translate("WindowLayout", source), QString::fromUtf8(source));
}

}  // namespace
}  // namespace tarvo
