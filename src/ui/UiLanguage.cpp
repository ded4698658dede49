/*
 * Switches the tool's language, then loads or unloads Qt's Chinese translations to match.
 */
#include "UiLanguage.h"

#include <QCoreApplication>

#include "language/AppLanguage.h"
#include "toolkit/QtChinese.h"

namespace tarvo {

bool SwitchLanguage(Language language) {
    const bool applied = ApplyLanguage(language);
    // Follows the language in force, so a failed switch stays consistent.
    if (CurrentLanguage() == Language::Chinese) {
        LoadQtChineseTranslations(QCoreApplication::instance());
    } else {
        UnloadQtChineseTranslations();
    }
    return applied;
}

}  // namespace tarvo
