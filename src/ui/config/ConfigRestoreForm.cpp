/*
 * Shows a restore plan as a dialog: each write and each skipped difference becomes a read-only
 * table row, with warnings, counts and any new line settings in a note above. The planner is
 * called again whenever the calibration tick changes, so the table always shows the current plan_.
 * The plan kept is the one on screen when "写入" is confirmed and the dialog accepted.
 */
#include "ConfigRestoreForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "module/ParityName.h"
#include "texts/LineTexts.h"
#include "texts/RestoreTexts.h"

namespace tarvo {
namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Cells are read-only; muted rows (the skipped ones) are drawn grey.
QTableWidgetItem* Item(const QString& text, bool muted) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (muted) item->setForeground(Qt::gray);
    return item;
}

void SetRow(QTableWidget* table, int r, const ConfigParam& param, const std::string& moduleText,
            const QString& action, bool muted) {
    table->setItem(r, 0, Item(Q(param.group), muted));
    table->setItem(r, 1, Item(Q(param.name), muted));
    // The address column shows twice the stored address, as the CSV export does: address 10 is
    // shown as 20.
    table->setItem(r, 2, Item(QString::number(2 * param.address), muted));
    table->setItem(r, 3, Item(Q(moduleText), muted));
    table->setItem(r, 4, Item(Q(param.text), muted));
    table->setItem(r, 5, Item(action, muted));
}

}  // namespace

TConfigRestoreForm::TConfigRestoreForm(Planner planner, Confirm confirm, QWidget* parent)
    : QDialog(parent), planner_(std::move(planner)), confirm_(std::move(confirm)) {
    setWindowTitle(tr("从文件恢复参数"));
    resize(900, 560);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    table_ = new QTableWidget(0, 6, this);
    table_->verticalHeader()->hide();
    table_->setHorizontalHeaderLabels(
        {tr("页面"), tr("参数"), tr("参数地址"), tr("仪表中的值"), tr("文件中的值"), tr("处理")});
    table_->horizontalHeader()->setStretchLastSection(true);
    calibrationChk_ = new QCheckBox(tr("包括标定数据"), this);
    writeBtn_ = new QPushButton(tr("写入"), this);
    auto* cancelBtn = new QPushButton(tr("取消"), this);
    connect(calibrationChk_, &QCheckBox::toggled, this, [this] { Replan(); });
    connect(writeBtn_, &QPushButton::clicked, this, &TConfigRestoreForm::WriteBtnClick);
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(calibrationChk_);
    buttons->addStretch();
    buttons->addWidget(writeBtn_);
    buttons->addWidget(cancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    // Replan runs last because it reads the tick and fills the note, table and write button, which
    // must all exist by then.
    Replan();
}

void TConfigRestoreForm::Replan() {
    // The plan is rebuilt from the planner, not patched, so the old contents are cleared before
    // the new row count is set.
    plan_ = planner_(calibrationChk_->isChecked());
    table_->clearContents();
    // Writes take the first rows in plan order and skipped differences follow; r runs across both
    // loops, so 3 writes and 2 skips fill rows 0-2, then 3-4.
    table_->setRowCount(int(plan_.writes.size() + plan_.skipped.size()));
    int r = 0;
    for (const RestoreWrite& write : plan_.writes) {
        SetRow(table_, r++, write.param, write.moduleText,
               write.cutsLink ? tr("写入（最后写入，改变通讯设置）") : tr("写入"), false);
    }
    for (const RestoreSkip& skip : plan_.skipped)
        SetRow(table_, r++, skip.param, skip.moduleText,
               tr("不写入：") + Q(SkipReasonText(skip.reason)), true);
    table_->resizeColumnsToContents();

    QStringList notes;
    for (const RestoreWarning& warning : plan_.warnings)
        notes << tr("注意：") + Q(RestoreWarningText(warning));
    // The note holds one line per warning, then the counts, then the module's future settings when
    // the line changes.
    notes << tr("将写入%1个参数，%2个不同的参数不写入。")
                 .arg(plan_.writes.size())
                 .arg(plan_.skipped.size());
    if (plan_.lineChanges) {
        notes << tr("写入后仪表的通讯设置将变为：") +
                     QString::fromStdString(
                         ModuleSettingsSentence(plan_.newLine.format, plan_.newAddress)) +
                     tr("。请随后按新设置重新打开串口。");
    }
    note_->setText(notes.join(QLatin1Char('\n')));
    // With nothing to write the button is disabled, and WriteBtnClick also returns early for a
    // click that still arrives.
    writeBtn_->setEnabled(!plan_.writes.empty());
}

void TConfigRestoreForm::WriteBtnClick() {
    if (plan_.writes.empty()) return;
    // The dialog is accepted only after a Yes; a No leaves it open with its plan unchanged.
    if (confirm_(this, Q(RestoreConfirmText(plan_)))) accept();
}

}  // namespace tarvo
