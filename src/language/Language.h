#pragma once
// The two languages of the tool. Chinese is the source language: every text
// is written in Chinese in the code and translated into English from the
// catalogue tarvo_en.ts. Codes as in files and options: "zh" and "en".
#include <QString>
#include <optional>

namespace tarvo {

enum class Language { Chinese, English };

const char* LanguageCode(Language language);
// "zh"/"en" (any case, surrounding blanks ignored); none for anything else.
std::optional<Language> ParseLanguageCode(const QString& code);

// English when the locale variable that decides the language of messages
// begins with "en", Chinese otherwise. As gettext reads them, the first
// non-empty of LANGUAGE, LC_ALL, LC_MESSAGES and LANG decides.
Language LanguageFromLocale(const QString& language, const QString& lcAll,
                            const QString& lcMessages, const QString& lang);
// The same over the process's environment.
Language LanguageFromEnvironment();

}  // namespace tarvo
