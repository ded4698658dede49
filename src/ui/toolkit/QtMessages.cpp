/*
 * Implements IMessages with Qt's standard critical, warning and information boxes, each with a
 * translated title and an OK button, blocking until it is closed. DefaultMessages hands out one
 * static instance created on first call.
 */
#include "QtMessages.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace tarvo {

void QtMessages::Error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QCoreApplication::translate("QtMessages", "错误"), text,
                          QMessageBox::Ok);
}

void QtMessages::Warning(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QCoreApplication::translate("QtMessages", "警告"), text,
                         QMessageBox::Ok);
}

void QtMessages::Information(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QCoreApplication::translate("QtMessages", "信息"), text,
                             QMessageBox::Ok);
}

IMessages& DefaultMessages() {
    static QtMessages messages;
    return messages;
}

}  // namespace tarvo
