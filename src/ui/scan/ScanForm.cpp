/*
 * Lists, row by row, what a module scan finds, and lets a module row be chosen once the scan is
 * over. BeginScan empties the list and blocks choosing, AddFind adds one row per find, and EndScan
 * writes the closing text and enables the "使用" buttons. finds_ runs parallel to the table's rows,
 * so a row number is also the index of its find, which UseRow relies on. A change of language
 * redraws the headers and every translated cell.
 */
#include "ScanForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "module/BusLine.h"
#include "module/ParityName.h"

namespace tarvo {
namespace {

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Without Qt::ItemIsEditable the cell can be selected and copied but not changed.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QString ReplyHex(const std::vector<uint8_t>& reply) {
    const QByteArray bytes(reinterpret_cast<const char*>(reply.data()), qsizetype(reply.size()));
    // Bytes 0x01 and 0xab come out as "01 AB".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

}  // namespace

TScanForm::TScanForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ScanForm");
    ResultGrid = new QTableWidget(0, kColumns, this);
    ResultGrid->setObjectName("ResultGrid");
    ResultGrid->verticalHeader()->hide();
    ResultGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column fits its content and the identity column takes the space left over.
    ResultGrid->horizontalHeader()->setSectionResizeMode(kIdentity, QHeaderView::Stretch);
    ResultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StateText = new QLabel(this);
    StateText->setObjectName("StateText");
    CloseBtn = new QPushButton(this);
    CloseBtn->setObjectName("CloseBtn");
    // Hiding, not deleting, keeps the form and its list for the controller to reuse on the next
    // scan.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::hide);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(StateText, 1);
    bottom->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ResultGrid, 1);
    layout->addLayout(bottom);
    resize(900, 320);
    RetranslateUi();
}

void TScanForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TScanForm::RetranslateUi() {
    setWindowTitle(tr("搜索仪表"));
    ResultGrid->setHorizontalHeaderLabels({tr("地址"), tr("通讯速率bps"), tr("校验方式"),
                                           tr("停止位"), tr("仪表识别信息"), tr("固件版本"),
                                           QString()});
    CloseBtn->setText(tr("关闭"));
    // Bounded by both the row count and finds_, so the loop can't index past either.
    for (int row = 0; row < ResultGrid->rowCount() && row < int(finds_.size()); ++row) {
        const ScanFind& find = finds_[std::size_t(row)];
        ResultGrid->item(row, kParity)
            ->setText(QString::fromStdString(ParityName(find.line.parity)));
        if (auto* use = qobject_cast<QPushButton*>(ResultGrid->cellWidget(row, kUse)))
            use->setText(tr("使用"));
        // A module's identity is its own text; only the "其他设备" wording of other devices is
        // translated.
        if (!find.module) {
            const QString text = OtherDeviceText(find);
            ResultGrid->item(row, kIdentity)->setText(text);
            ResultGrid->item(row, kIdentity)->setToolTip(text);
        }
    }
}

QString TScanForm::OtherDeviceText(const ScanFind& find) {
    const QString identity =
        QString::fromUtf8(find.identity.data(), qsizetype(find.identity.size()));
    QString text = tr("其他设备");
    if (!identity.isEmpty()) text += tr("（%1）").arg(identity);
    // The raw reply is shown in hex after the label and the identity, if any.
    return text + tr(" 应答：") + ReplyHex(find.reply);
}

void TScanForm::BeginScan(const QString& text) {
    scanning_ = true;
    finds_.clear();
    useButtons_.clear();
    ResultGrid->setRowCount(0);
    StateText->setText(text);
}

void TScanForm::AddFind(const ScanFind& find) {
    // Rows are only ever added at the end, so this row's index equals the find's place in finds_.
    const int row = ResultGrid->rowCount();
    finds_.push_back(find);
    ResultGrid->insertRow(row);
    ResultGrid->setItem(row, kAddress, Cell(QString::number(find.address)));
    ResultGrid->setItem(row, kRate, Cell(QString::number(find.line.baudRate)));
    ResultGrid->setItem(row, kParity, Cell(QString::fromStdString(ParityName(find.line.parity))));
    ResultGrid->setItem(row, kStopBits, Cell(QString::number(find.line.stopBits)));
    const QString identity =
        QString::fromUtf8(find.identity.data(), qsizetype(find.identity.size()));
    if (find.module) {
        ResultGrid->setItem(row, kIdentity, Cell(identity));
        ResultGrid->setItem(row, kFirmware, Cell(QString::number(find.firmware)));
        auto* use = new QPushButton(tr("使用"));
        use->setObjectName(QStringLiteral("UseBtn%1").arg(row));
        // A button added while the scan runs starts disabled and waits for EndScan to enable it.
        use->setEnabled(!scanning_);
        // The row is captured by value; it stays valid because rows are never removed until
        // BeginScan clears them all.
        connect(use, &QPushButton::clicked, this, [this, row] { UseRow(row); });
        ResultGrid->setCellWidget(row, kUse, use);
        // Kept so that EndScan can enable it.
        useButtons_.push_back(use);
    } else {
        const QString text = OtherDeviceText(find);
        QTableWidgetItem* item = Cell(text);
        item->setToolTip(text);  // a long reply is cut short in the column
        ResultGrid->setItem(row, kIdentity, item);
        // A device that isn't a module gets no firmware and no "使用" button.
        ResultGrid->setItem(row, kFirmware, Cell(QString()));
    }
}

void TScanForm::EndScan(const QString& text) {
    scanning_ = false;
    // Only module rows have buttons, so this list covers each of them.
    for (QPushButton* use : useButtons_) use->setEnabled(true);
    StateText->setText(text);
}

void TScanForm::UseRow(int row) {
    // The same guards as the button's enabled state, so a call made from code while a scan runs
    // does nothing.
    if (scanning_ || row < 0 || row >= FindCount() || !finds_[row].module) return;
    // The signal carries a copy, so a slot that starts a new scan and clears finds_ can't take the
    // find away.
    const ScanFind find = finds_[row];
    hide();
    emit UseRequested(find);
}

}  // namespace tarvo
