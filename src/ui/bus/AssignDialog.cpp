/*
 * Builds the assign-address dialog and reads its answers back: a checkable address group
 * (unticking it keeps the address), a rate combo and a parity combo whose first item means no
 * change, and the access code field. The getters turn widget state into the values the caller acts
 * on: 0 for the lowest free address, 0 for the same rate, no parity for the same parity. Nothing
 * is written to any module here; the caller reads the getters once the dialog is accepted.
 */
#include "AssignDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "module/BusLine.h"
#include "module/ParityName.h"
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
    // Proposes the next address up: from 5 the spin starts at 6; from 247 or above it wraps to 1.
    // It starts disabled because the lowest free address is ticked.
    TargetSpin->setValue(from < 247 ? from + 1 : 1);
    TargetSpin->setEnabled(false);
    CodeEdit = NewAccessCodeEdit(this, accessCode, "AssignCodeEdit");
    CodeEdit->setPlaceholderText(tr("仪表未设密码时可空着"));
    // The spin is usable only while a number is to be typed: unticking the next-free box enables
    // it, ticking it again disables it.
    connect(NextFreeBox, &QCheckBox::toggled, TargetSpin,
            [this](bool next) { TargetSpin->setEnabled(!next); });
    AddressBox = Named(new QGroupBox(tr("改地址"), this), "AssignAddressBox");
    AddressBox->setCheckable(true);
    AddressBox->setChecked(true);
    auto* address = new QFormLayout(AddressBox);
    address->addRow(tr("当前地址："), new QLabel(QString::number(from), AddressBox));
    address->addRow(tr("新地址："), TargetSpin);
    address->addRow(QString(), NextFreeBox);

    RateBox = Named(new QComboBox(this), "AssignRateBox");
    // Data 0 marks the keep item, which Rate() returns as it is; each rate item carries its own
    // rate.
    RateBox->addItem(tr("不变"), 0u);
    for (const uint32_t rate : kLineRates) RateBox->addItem(QString::number(rate), rate);
    ParityBox = Named(new QComboBox(this), "AssignParityBox");
    // Data -1 marks the keep item; each parity item carries its enum value as an int, which
    // NewParity() casts back.
    ParityBox->addItem(tr("不变"), -1);
    for (const Parity parity : ParityList())
        ParityBox->addItem(QString::fromStdString(ParityName(parity)), int(parity));
    auto* line = Named(new QGroupBox(tr("改通讯速率或校验位"), this), "AssignLineBox");
    line->setToolTip(
        tr("仪表改到新设置后在新设置上确认；总线上的其他仪表仍在原设置，"
           "本窗口继续在原设置上轮询它们"));
    auto* lineForm = new QFormLayout(line);
    lineForm->addRow(tr("新波特率："), RateBox);
    lineForm->addRow(tr("新校验位："), ParityBox);

    auto* form = new QFormLayout;
    form->addRow(tr("密码："), CodeEdit);
    CodeEdit->setToolTip(tr("改地址需要1级密码，改波特率或校验位需要3级密码"));
    auto* buttons = NewActionButtons(this, tr("写入"), tr("取消"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ModuleLabel);
    layout->addWidget(AddressBox);
    layout->addWidget(line);
    layout->addLayout(form);
    auto* how = new QLabel(tr("写入前确认新地址空闲，写入后在新地址（或新设置）上确认是同一台仪表。"
                              "轮询在此期间暂停。"),
                           this);
    how->setWordWrap(true);
    layout->addWidget(how);
    layout->addWidget(buttons);
    // The module's sentence and the code field's hint whole on one line.
    setMinimumWidth(480);
}

bool AssignDialog::ChangesAddress() const {
    return AddressBox->isChecked();
}

uint32_t AssignDialog::Rate() const {
    return RateBox->currentData().toUInt();
}

std::optional<Parity> AssignDialog::NewParity() const {
    const int parity = ParityBox->currentData().toInt();
    // Any negative datum is the keep item, so no parity is returned and the caller leaves the
    // parity alone.
    return parity < 0 ? std::nullopt : std::optional<Parity>(static_cast<Parity>(parity));
}

uint8_t AssignDialog::Target() const {
    // Returns 0 to ask the caller for the lowest free address, else the spin's value in 1-247.
    // Whether the address changes at all is ChangesAddress(), not this.
    return NextFreeBox->isChecked() ? 0 : uint8_t(TargetSpin->value());
}

int32_t AssignDialog::AccessCode() const {
    // An empty or non-numeric field gives 0, the same as no code known.
    return CodeEdit->text().toInt();
}

}  // namespace tarvo
