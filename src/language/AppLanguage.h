#pragma once
// The language in force in the process: the tool's catalogue of English
// texts installed on the application (none for Chinese, the source
// language) and the parameter catalogue's names set to match. Installing a
// catalogue sends QEvent::LanguageChange to every window, which redraws its
// texts. Call on the application's thread, after the application object
// exists.
#include <QString>

#include "Language.h"

namespace tarvo {

// False when the English catalogue was asked for and not found: the tool
// then stays in Chinese (and says so on stderr).
bool ApplyLanguage(Language language);
Language CurrentLanguage();

// The folders searched for tarvo_<code>.qm, in order: beside the program,
// the installed share/tarvo-max/translations next to its bin/, the build
// tree's.
QStringList TranslationFolders();

}  // namespace tarvo
