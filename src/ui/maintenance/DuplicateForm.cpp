/*
 * Builds the copy dialog: a source field, a checkable list with one item per possible channel, a
 * select-all box and confirm and abandon buttons. Before each opening, PrepareForChannels caps the
 * source and greys out items beyond the module's channels. Afterwards, SourceChannel and
 * TickedMask read the choice. Items are never reset, so their check states carry over from one use
 * to the next.
 */
#include "DuplicateForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "toolkit/CrossEdit.h"

namespace tarvo {

TDuplicateForm::TDuplicateForm(QWidget* parent, IMessages* messages) : QDialog(parent) {
    setObjectName(QStringLiteral("DuplicateForm"));
    resize(300, 320);

    SourceEdit = new CrossEdit(1, kChannelItems, this);
    SourceEdit->setObjectName(QStringLiteral("SourceEdit"));
    SourceEdit->SetMessages(messages);
    SourceEdit->SetInputLimit(1, true);
    SourceEdit->SetValue(1);

    DestListBox = new QListWidget(this);
    DestListBox->setObjectName(QStringLiteral("DestListBox"));
    // Items start with no text; RetranslateUi gives each its "通道N" name, so it must run after this
    // loop.
    for (int i = 0; i < kChannelItems; ++i) {
        auto* item = new QListWidgetItem(DestListBox);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }

    SelAllCheckBox = new QCheckBox(this);
    SelAllCheckBox->setObjectName(QStringLiteral("SelAllCheckBox"));

    auto* source = new QFormLayout;
    SourceLabel = new QLabel(this);
    source->addRow(SourceLabel, SourceEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(source);
    DestLabel = new QLabel(this);
    layout->addWidget(DestLabel);
    layout->addWidget(DestListBox, 1);
    layout->addWidget(SelAllCheckBox);
    layout->addWidget(BuildButtons());

    connect(SelAllCheckBox, &QCheckBox::clicked, this, &TDuplicateForm::SelAllCheckBoxClick);
    // Runs last, because it sets the text of the labels and of the buttons made in BuildButtons.
    RetranslateUi();
}

void TDuplicateForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TDuplicateForm::RetranslateUi() {
    setWindowTitle(tr("复制通道参数"));
    for (int i = 0; i < DestListBox->count(); ++i)
        DestListBox->item(i)->setText(tr("通道%1").arg(i + 1));
    SelAllCheckBox->setText(tr("选中/取消全部"));
    SourceLabel->setText(tr("源通道编号："));
    DestLabel->setText(tr("目标通道："));
    OKBtn->setText(tr("确认"));
    AbortBtn->setText(tr("放弃"));
}

QWidget* TDuplicateForm::BuildButtons() {
    auto* bar = new QWidget(this);
    OKBtn = new QPushButton(bar);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    AbortBtn = new QPushButton(bar);
    AbortBtn->setObjectName(QStringLiteral("AbortBtn"));
    // Enter in the source field must confirm, never abandon.
    AbortBtn->setAutoDefault(false);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(OKBtn);
    row->addWidget(AbortBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(AbortBtn, &QPushButton::clicked, this, &QDialog::reject);
    return bar;
}

void TDuplicateForm::PrepareForChannels(uint8_t channelCount) {
    // Clamped to 1..8; a count of 0 gives 1, a count of 12 gives 8 and a count of 4 gives 4.
    sourceMaximum_ = std::clamp<int>(channelCount, 1, kChannelItems);
    for (int i = 0; i < DestListBox->count(); ++i) {
        QListWidgetItem* item = DestListBox->item(i);
        const Qt::ItemFlags flags = item->flags();
        // With a count of 4, items 0 to 3 are enabled and 4 to 7 are disabled. Only the enabled
        // flag changes, so a tick on a disabled item stays and TickedMask still reports it.
        item->setFlags(i < channelCount ? flags | Qt::ItemIsEnabled : flags & ~Qt::ItemIsEnabled);
    }
}

int TDuplicateForm::SourceChannel() const {
    // The field's own range is that of the largest module; a smaller module's
    // channel count applies on top of it.
    return std::min(SourceEdit->Value(), sourceMaximum_);
}

uint8_t TDuplicateForm::TickedMask() const {
    uint8_t mask = 0;
    // The bound keeps the shift within the eight bits of the mask.
    for (int i = 0; i < DestListBox->count() && i < kChannelItems; ++i) {
        // Ticking items 0 and 2 gives 0x05.
        if (DestListBox->item(i)->checkState() == Qt::Checked) mask |= uint8_t(1u << i);
    }
    return mask;
}

void TDuplicateForm::SelAllCheckBoxClick() {
    const Qt::CheckState state = SelAllCheckBox->isChecked() ? Qt::Checked : Qt::Unchecked;
    // Disabled items are set too, so select-all also ticks channels the module lacks.
    for (int i = 0; i < DestListBox->count(); ++i) DestListBox->item(i)->setCheckState(state);
}

void TDuplicateForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the confirm button at every showing, so Enter confirms straight away.
    OKBtn->setFocus();
}

}  // namespace tarvo
