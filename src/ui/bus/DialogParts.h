#pragma once
// What the bus view's dialogs share: the field for a module's access code
// (six digits at most, the code tables' range as the password dialog takes
// it, hidden as typed, filled with the code already known) and the row of
// the dialog's action and "取消".
#include <QDialog>
#include <QDialogButtonBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>

namespace tarvo {

inline QLineEdit* NewAccessCodeEdit(QWidget* parent, int32_t known, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setValidator(new QIntValidator(0, 999999, edit));
    edit->setEchoMode(QLineEdit::Password);
    if (known != 0) edit->setText(QString::number(known));
    return edit;
}

// OK (named `action`) accepts `dialog`, the other button rejects it.
inline QDialogButtonBox* NewActionButtons(QDialog* dialog, const QString& action,
                                          const QString& cancel) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(action);
    buttons->button(QDialogButtonBox::Cancel)->setText(cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace tarvo
