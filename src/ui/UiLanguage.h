#pragma once
// Switching the window's language as a whole: the tool's catalogue and the
// parameter names (ApplyLanguage), and Qt's own dialogs, which follow Qt's
// Chinese translations while the tool speaks Chinese. Every open window is
// told by QEvent::LanguageChange and redraws its texts; the port, polling
// and the pages' values are left alone.
#include "language/Language.h"

namespace tarvo {

// False when the English catalogue is missing (the tool stays in Chinese).
bool SwitchLanguage(Language language);

}  // namespace tarvo
