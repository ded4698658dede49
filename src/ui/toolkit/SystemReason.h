#pragma once
// The operating system's reasons in the language in force for the dialogs
// that show them ("Permission denied" -> "没有权限"). The system and Qt give
// their reasons in English (strerror, QFile::errorString); a known reason
// inside the text is replaced by its translation, an unknown one is left as
// it stands rather than dropped.
#include <QString>

namespace tarvo {

QString SystemReasonText(const QString& reason);

}  // namespace tarvo
