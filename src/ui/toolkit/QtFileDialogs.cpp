#include "QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>

namespace tarvo {

QString QtFileDialogs::SaveFileName(QWidget* parent, const QString& proposedName) {
    const QString start = QDir::home().filePath(proposedName);
    return QFileDialog::getSaveFileName(parent, QString(), start,
                                        QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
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
