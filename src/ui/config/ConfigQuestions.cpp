/*
 * Asks the configuration files' yes/no questions in a message box run through the window's
 * services, and decides whether a file name may be written without asking.
 */
#include "ConfigQuestions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace tarvo {

bool ConfirmQuestion(const WindowServices& services, QWidget* parent, const QString& text,
                     const QString& title) {
    QMessageBox box(
        QMessageBox::Question,
        title.isEmpty() ? QCoreApplication::translate("ConfigQuestions", "从文件恢复参数") : title,
        text, QMessageBox::Yes | QMessageBox::No, parent);
    // With No as the default, pressing Enter declines.
    box.setDefaultButton(QMessageBox::No);
    return services.RunDialog(&box) == QMessageBox::Yes;
}

bool MayReplace(const WindowServices& services, QWidget* parent, const QString& title,
                const QString& chosen, const QString& path) {
    // The name the file dialog returned was already asked about there, and a path no file has
    // replaces nothing, so neither needs a question.
    if (path == chosen || !QFileInfo::exists(path)) return true;
    return ConfirmQuestion(
        services, parent,
        QCoreApplication::translate("ConfigQuestions", "文件“%1”已存在，是否替换？").arg(path),
        title);
}

}  // namespace tarvo
