#pragma once
// The field for a module's access code in the bus view's dialogs: six digits
// at most (the code tables' range, as the password dialog takes it), hidden
// as typed, filled with the code already known.
#include <QIntValidator>
#include <QLineEdit>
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

}  // namespace tarvo
