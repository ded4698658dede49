#pragma once
// Qt's own texts in Chinese: the standard file and message dialogs and their
// buttons ("另存为", "取消", "确定") come from Qt's translations, which
// Debian ships in qt6-translations-l10n. The tool speaks Chinese whatever
// the system's language, so zh_CN is loaded, not the system locale.
class QCoreApplication;

namespace tarvo {

// Installs the translations on the application. False when Qt's Chinese
// catalogue is not installed (dialogs then stay in English).
bool LoadQtChineseTranslations(QCoreApplication* app);

}  // namespace tarvo
