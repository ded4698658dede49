#include "QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>

namespace tarvo {

QString QtFileDialogs::SaveFileName(QWidget* parent, const QString& proposedName) {
    const QString start = QDir::home().filePath(proposedName);
    return QFileDialog::getSaveFileName(parent, QString(), start,
                                        QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
}

IFileDialogs& DefaultFileDialogs() {
    static QtFileDialogs dialogs;
    return dialogs;
}

}  // namespace tarvo
