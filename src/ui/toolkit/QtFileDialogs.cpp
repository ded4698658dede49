#include "QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>

namespace tarvo {

QString QtFileDialogs::SaveFileName(QWidget* parent, const QString& proposedName) {
    // A proposed name may carry its folder (the last one used).
    const QString start = QDir::home().filePath(proposedName);
    QString filter = QStringLiteral("文本文件 (*.txt);;所有文件 (*)");
    if (proposedName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        filter = QStringLiteral("CSV文件 (*.csv);;所有文件 (*)");
    else if (proposedName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        filter = QStringLiteral("PNG图片 (*.png);;所有文件 (*)");
    return QFileDialog::getSaveFileName(parent, QString(), start, filter);
}

QString QtFileDialogs::SaveFileNameAs(QWidget* parent, const QString& proposedName,
                                      const QString& filter) {
    return QFileDialog::getSaveFileName(parent, QString(), QDir::home().filePath(proposedName),
                                        filter + QStringLiteral(";;所有文件 (*)"));
}

QStringList QtFileDialogs::OpenFileNames(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileNames(parent, QString(), QDir::homePath(),
                                        filter + QStringLiteral(";;所有文件 (*)"));
}

IFileDialogs& DefaultFileDialogs() {
    static QtFileDialogs dialogs;
    return dialogs;
}

}  // namespace tarvo
