#include "AssignDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "AccessCodeEdit.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {

AssignDialog::AssignDialog(uint8_t from, const QString& module, int32_t accessCode, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("AssignDialog"));
    setWindowTitle(tr("分配地址"));
    ModuleLabel = Named(new QLabel(module, this), "AssignModuleLabel");
    ModuleLabel->setWordWrap(true);
    NextFreeBox = Named(new QCheckBox(tr("下一个空闲地址"), this), "AssignNextFreeBox");
    NextFreeBox->setChecked(true);
    NextFreeBox->setToolTip(tr("总线表中没有仪表、且两次询问均无应答的最小地址"));
    TargetSpin = Named(new QSpinBox(this), "AssignTargetSpin");
    // Modbus slave addresses 1-247; 0 is broadcast, 248-255 reserved.
    TargetSpin->setRange(1, 247);
    TargetSpin->setValue(from < 247 ? from + 1 : 1);
    TargetSpin->setEnabled(false);
    CodeEdit = NewAccessCodeEdit(this, accessCode, "AssignCodeEdit");
    CodeEdit->setPlaceholderText(tr("仪表未设密码时可空着"));
    connect(NextFreeBox, &QCheckBox::toggled, TargetSpin,
            [this](bool next) { TargetSpin->setEnabled(!next); });

    auto* form = new QFormLayout;
    form->addRow(tr("当前地址："), new QLabel(QString::number(from), this));
    form->addRow(tr("新地址："), TargetSpin);
    form->addRow(QString(), NextFreeBox);
    form->addRow(tr("密码（1级）："), CodeEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("写入地址"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ModuleLabel);
    layout->addLayout(form);
    auto* how = new QLabel(
        tr("写入前确认新地址空闲，写入后在新地址上确认是同一台仪表。轮询在此期间暂停。"), this);
    how->setWordWrap(true);
    layout->addWidget(how);
    layout->addWidget(buttons);
    // The module's sentence and the code field's hint whole on one line.
    setMinimumWidth(480);
}

uint8_t AssignDialog::Target() const {
    return NextFreeBox->isChecked() ? 0 : uint8_t(TargetSpin->value());
}

int32_t AssignDialog::AccessCode() const {
    return CodeEdit->text().toInt();
}

}  // namespace tarvo
