/*
 * Makes file names: a module identity made safe for file names plus the time, and a numbered free
 * name beside an existing file.
 */
#include "ConfigFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tarvo {

QString FileStem(const QString& identity, const QDateTime& now) {
    QString stem = identity;
    // Space, slash and any other character outside 0-9, A-Z, a-z, "_", "." and "-" each become one
    // "_": "AB 12/3" gives "AB_12_3".
    stem.replace(QRegularExpression(QStringLiteral("[^0-9A-Za-z_.-]")), QStringLiteral("_"));
    return stem + QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString FreeFileName(const QString& path) {
    if (!QFileInfo::exists(path)) return path;
    const QFileInfo info(path);
    // completeBaseName drops only the last suffix, so for an existing "a.tar.gz" the first name
    // tried is "a.tar_2.gz".
    const QString stem = info.dir().filePath(info.completeBaseName());
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

}  // namespace tarvo
