#include "QtFileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace tarvo {

QString QtFileDialogs::SaveFileName(QWidget* parent, const QString& proposedName) {
    const QString start = QDir::home().filePath(proposedName);
    return QFileDialog::getSaveFileName(
        parent, QString(), start,
        QCoreApplication::translate("QtFileDialogs", "文本文件 (*.txt);;所有文件 (*)"));
}

QString QtFileDialogs::SaveFileNameAs(QWidget* parent, const QString& proposedName,
                                      const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(parent, QString(), QDir::home().filePath(proposedName),
                       filter + QCoreApplication::translate("QtFileDialogs", ";;所有文件 (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

QStringList QtFileDialogs::OpenFileNames(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileNames(
        parent, QString(), QDir::homePath(),
        filter + QCoreApplication::translate("QtFileDialogs", ";;所有文件 (*)"));
}

IFileDialogs& DefaultFileDialogs() {
    static QtFileDialogs dialogs;
    return dialogs;
}

}  // namespace tarvo
