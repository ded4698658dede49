/*
 * Shows configuration differences in a read-only, five-column table: page, parameter, address, and
 * each side's value, with a summary line above. Show fills the table and keeps the differences and
 * both titles. ExportCsvBtnClick builds the CSV from those stored copies, not from the table's
 * cells.
 */
#include "ConfigCompareForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "DifferencesCsv.h"
#include "files/WholeFile.h"
#include "session/FileChooser.h"
#include "texts/CompareTexts.h"
#include "texts/FailureTexts.h"
#include "toolkit/IMessages.h"
#include "toolkit/SystemReason.h"

namespace tarvo {
namespace {

// Converts a UTF-8 std::string to QString.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QTableWidgetItem* Item(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Clears only the editable flag, so cells can still be selected and copied.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

TConfigCompareForm::TConfigCompareForm(FileChooser* files, IMessages* messages, QWidget* parent)
    : QDialog(parent), files_(files), messages_(messages) {
    setWindowTitle(tr("参数比较"));
    resize(820, 520);
    summary_ = new QLabel(this);
    table_ = new QTableWidget(0, 5, this);
    table_->verticalHeader()->hide();
    table_->setAlternatingRowColors(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setStretchLastSection(true);
    exportBtn_ = new QPushButton(tr("导出CSV"), this);
    auto* closeBtn = new QPushButton(tr("关闭"), this);
    connect(exportBtn_, &QPushButton::clicked, this, &TConfigCompareForm::ExportCsvBtnClick);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exportBtn_);
    buttons->addWidget(closeBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(table_);
    layout->addLayout(buttons);
}

void TConfigCompareForm::Show(const std::vector<ConfigDifference>& differences,
                              const QString& leftTitle, const QString& rightTitle) {
    differences_ = differences;
    leftTitle_ = leftTitle;
    rightTitle_ = rightTitle;
    // The old cells are cleared before the row count is set from the new list.
    table_->clearContents();
    table_->setHorizontalHeaderLabels(
        {tr("页面"), tr("参数"), tr("参数地址"), leftTitle, rightTitle});
    table_->setRowCount(int(differences.size()));
    for (int r = 0; r < int(differences.size()); ++r) {
        const ConfigDifference& d = differences[r];
        table_->setItem(r, 0, Item(Q(d.group)));
        table_->setItem(r, 1, Item(Q(d.name)));
        // The address column shows the difference's address doubled.
        table_->setItem(r, 2, Item(QString::number(2 * d.address)));
        table_->setItem(r, 3, Item(Q(DifferenceSideText(d, true))));
        table_->setItem(r, 4, Item(Q(DifferenceSideText(d, false))));
    }
    table_->resizeColumnsToContents();
    // With no differences the table is hidden and only the summary speaks.
    table_->setVisible(!differences.empty());
    summary_->setText(differences.empty() ? Q(NoDifferencesText())
                                          : tr("共%1处差异").arg(differences.size()));
}

void TConfigCompareForm::ExportCsvBtnClick() {
    const QString path = files_->SaveFileName(this, FileKind::Csv, tr("参数差异.csv"));
    // An empty path means the choice was cancelled.
    if (path.isEmpty()) return;
    const std::string csv =
        DifferencesCsv(differences_, leftTitle_.toStdString(), rightTitle_.toStdString());
    FileFailure failure;
    if (!WriteWholeFile(path, QByteArray::fromStdString(csv), &failure)) {
        // On failure the system's reason is shown; on success the message names the file written.
        messages_->Error(this, tr("导出失败：") + SystemReasonText(Q(FileFailureText(failure))));
        return;
    }
    messages_->Information(this, tr("差异表已导出到 ") + path);
}

}  // namespace tarvo
