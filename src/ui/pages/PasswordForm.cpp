/*
 * Builds a small fixed-size dialog with one number field and an OK button; accepting it leaves the
 * typed code in CrossEdit1 for the caller to read. The title and button text are set again
 * whenever the language changes.
 */
#include "PasswordForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "toolkit/CrossEdit.h"

namespace tarvo {

TPasswordForm::TPasswordForm(QWidget* parent, IMessages* messages) : QDialog(parent) {
    setObjectName(QStringLiteral("PasswordForm"));
    setFixedSize(252, 144);

    CrossEdit1 = new CrossEdit(0, 999999, this);
    CrossEdit1->setObjectName(QStringLiteral("CrossEdit1"));
    CrossEdit1->SetMessages(messages);
    CrossEdit1->setText(QStringLiteral("0"));
    // Six characters, as many as the 999999 passed above has digits.
    CrossEdit1->setMaxLength(6);
    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // As the default button, OK also accepts the dialog when Enter is pressed in the field.
    OKBtn->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CrossEdit1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addStretch();
    layout->addLayout(buttons);

    // OK only accepts; reading and checking the code is left to whoever opened the dialog.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    RetranslateUi();
}

void TPasswordForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TPasswordForm::RetranslateUi() {
    setWindowTitle(tr("输入密码"));
    OKBtn->setText(tr("确定"));
}

}  // namespace tarvo
