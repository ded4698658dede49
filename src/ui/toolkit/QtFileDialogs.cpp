/*
 * Implements IFileDialogs with Qt's file dialogs and appends a translated all-files filter to the
 * filter the caller passes. DefaultFileDialogs hands out one static instance, created on first
 * use.
 */
#include "QtFileDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace tarvo {

QString QtFileDialogs::SaveFileNameAs(QWidget* parent, const QString& proposedPath,
                                      const QString& filter, const QString& defaultSuffix) {
    // A dialog object is built instead of calling the static helper, so that a default suffix can
    // be set: a name typed without an extension gets defaultSuffix added.
    QFileDialog dialog(parent, QString(), proposedPath,
                       filter + QCoreApplication::translate("QtFileDialogs", ";;所有文件 (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // Cancelling returns an empty string.
    if (dialog.exec() != QDialog::Accepted) return {};
    // value(0) yields an empty string when no file is selected.
    return dialog.selectedFiles().value(0);
}

QStringList QtFileDialogs::OpenFileNames(QWidget* parent, const QString& filter,
                                         const QString& folder) {
    return QFileDialog::getOpenFileNames(
        parent, QString(), folder,
        filter + QCoreApplication::translate("QtFileDialogs", ";;所有文件 (*)"));
}

IFileDialogs& DefaultFileDialogs() {
    static QtFileDialogs dialogs;
    return dialogs;
}

}  // namespace tarvo
