#pragma once
// Qt's own texts in Chinese: the standard file and message dialogs and their
// buttons ("另存为", "取消", "确定") come from Qt's translations, which
// Debian ships in qt6-translations-l10n. While the tool speaks Chinese, zh_CN
// is loaded whatever the system locale; while it speaks English, Qt's own
// English texts are used and nothing is loaded.
class QCoreApplication;

namespace tarvo {

// Installs the translations on the application. False when Qt's Chinese
// catalogue is not installed (dialogs then stay in English).
bool LoadQtChineseTranslations(QCoreApplication* app);
// Removes what LoadQtChineseTranslations installed; nothing when none is.
void UnloadQtChineseTranslations();

}  // namespace tarvo
