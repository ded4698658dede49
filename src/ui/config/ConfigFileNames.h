#pragma once
// The names the window proposes for configuration files and reports, and
// the name of a file written beside the one the user chose.
#include <QDateTime>
#include <QString>

namespace tarvo {

// "<identity>_yyyyMMdd_HHmmss", the identity's characters that do not
// belong in a file name replaced by "_".
QString FileStem(const QString& identity, const QDateTime& now);

// `path`, or the first of "name_2.ext", "name_3.ext", ... that no file has:
// a file written beside the one the user chose must replace nothing the
// user was not asked about.
QString FreeFileName(const QString& path);

}  // namespace tarvo
