/*
 * Maps languages to and from their two-letter codes and picks the startup language from the locale
 * environment variables, falling back to Chinese.
 */
#include "Language.h"

#include <QtGlobal>

namespace tarvo {

const char* LanguageCode(Language language) {
    return language == Language::English ? "en" : "zh";
}

std::optional<Language> ParseLanguageCode(const QString& code) {
    const QString word = code.trimmed().toLower();
    if (word == QLatin1String("en")) return Language::English;
    if (word == QLatin1String("zh")) return Language::Chinese;
    return std::nullopt;
}

Language LanguageFromLocale(const QString& language, const QString& lcAll,
                            const QString& lcMessages, const QString& lang) {
    // The first non-empty variable decides alone: LANGUAGE=fr with LANG=en_US gives Chinese, since
    // later ones are never looked at.
    for (const QString* value : {&language, &lcAll, &lcMessages, &lang}) {
        if (value->isEmpty()) continue;
        return value->startsWith(QLatin1String("en")) ? Language::English : Language::Chinese;
    }
    // All four empty gives Chinese.
    return Language::Chinese;
}

Language LanguageFromEnvironment() {
    return LanguageFromLocale(qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
                              qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"));
}

}  // namespace tarvo
