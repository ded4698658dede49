/*
 * Builds and fills the bus tab: a table of found modules with a checkable address cell, a note
 * label below it, and a values table beneath in a splitter. The controller adds rows with
 * AddModule and updates them with ShowModule, ShowLive and ShowFigures. ListPolled fixes which
 * address each values row shows, and ShowValues then fills that row. SetCell writes every cell
 * except the address: it creates the item with its alignment on first use and afterwards sets only
 * changed text. The page reports back through OpenRequested (button or double-click) and
 * TicksChanged (an address cell changed).
 */
#include "BusPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "measurement/MeasurementText.h"
#include "modbus/RecordStats.h"
#include "module/BusModule.h"
#include "paramdb/ParamDb.h"
#include "texts/RecordStatsTexts.h"
#include "toolkit/PlainCellDelegate.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {
namespace {

// Row numbers are hidden and rows fixed at 22 px; no cell opens an editor, though checkable items
// can still be ticked.
QTableWidget* NewTable(int columns, QWidget* parent, const char* name) {
    auto* table = Named(new QTableWidget(0, columns, parent), name);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(22);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFont(PixelFont(14));
    return table;
}

// No time yet: the cell stays empty.
QString FigureText(double ms) {
    return ms < 0 ? QString() : PercentileMsText(ms);
}

// A value cell with a special value stands out: the channel is off or
// out of its range.
const QBrush& SpecialBrush() {
    // Built once on first call and shared by every special cell.
    static const QBrush brush(QColor(255, 226, 160));
    return brush;
}

}  // namespace

BusPage::BusPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BusPage"));
    OpenBtn = Named(new QPushButton(this), "BusOpenBtn");
    ExportBtn = Named(new QPushButton(this), "BusExportBtn");
    AssignBtn = Named(new QPushButton(this), "BusAssignBtn");
    ApplyBtn = Named(new QPushButton(this), "BusApplyBtn");
    CheckBtn = Named(new QPushButton(this), "BusCheckBtn");
    // BusTable must exist before the connections below are made on it.
    BuildBusTable();
    NoteLabel = Named(new QLabel(this), "BusNoteLabel");
    NoteLabel->setWordWrap(true);
    NoteLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    BuildValuesTable();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OpenBtn);
    buttons->addWidget(ExportBtn);
    buttons->addSpacing(16);
    buttons->addWidget(AssignBtn);
    buttons->addWidget(ApplyBtn);
    buttons->addWidget(CheckBtn);
    buttons->addStretch(1);
    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(BusTable, 1);
    topLayout->addWidget(NoteLabel);
    auto* splitter = Named(new QSplitter(Qt::Vertical, this), "BusSplitter");
    splitter->addWidget(top);
    splitter->addWidget(ValuesTable);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    connect(OpenBtn, &QPushButton::clicked, this, [this] {
        // SelectedRow is -1 with nothing selected, so the click then sends nothing.
        if (SelectedRow() >= 0) emit OpenRequested(SelectedRow());
    });
    connect(BusTable, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { emit OpenRequested(row); });
    connect(BusTable, &QTableWidget::itemSelectionChanged, this, [this] {
        // Open and Assign follow the selection; Apply and Check are not touched here.
        OpenBtn->setEnabled(SelectedRow() >= 0);
        AssignBtn->setEnabled(SelectedRow() >= 0);
    });
    connect(BusTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Any change to an address item, its check state or its text, emits TicksChanged;
        // AddModule and ShowModule block signals so that their own writes do not.
        if (item->column() == kAddress) emit TicksChanged();
    });
    // Nothing is selected at first, so both start disabled.
    OpenBtn->setEnabled(false);
    AssignBtn->setEnabled(false);
    // Sets the first texts and headers; with no rows yet, its catalogue loop does nothing.
    RetranslateUi();
}

void BusPage::BuildBusTable() {
    BusTable = NewTable(kColumnCount, this, "BusTable");
    BusTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    BusTable->setSelectionMode(QAbstractItemView::SingleSelection);
    BusTable->horizontalHeader()->setStretchLastSection(true);
    BusTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The figures change every second; the style's drawing of them was most
    // of what the table cost.
    auto* plain = new PlainCellDelegate(BusTable);
    // One delegate serves all five figure columns; the table, its parent, owns it.
    for (const int column : {kAnswers, kTimeouts, kCrcErrors, kP50, kP99})
        BusTable->setItemDelegateForColumn(column, plain);
}

void BusPage::BuildValuesTable() {
    ValuesTable = NewTable(kValueColumns, this, "BusValuesTable");
    ValuesTable->setSelectionMode(QAbstractItemView::NoSelection);
    ValuesTable->setFocusPolicy(Qt::NoFocus);
    ValuesTable->setItemDelegate(new PlainCellDelegate(ValuesTable));
    ValuesTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Only the address column sizes to its contents; the value columns share the rest of the
    // width.
    ValuesTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

void BusPage::RetranslateUi() {
    OpenBtn->setText(tr("打开仪表"));
    ExportBtn->setText(tr("导出CSV"));
    AssignBtn->setText(tr("分配地址"));
    ApplyBtn->setText(tr("应用配置文件…"));
    CheckBtn->setText(tr("与文件比较…"));
    BusTable->setHorizontalHeaderLabels(
        {tr("地址"), tr("识别文本"), tr("固件"), tr("参数目录"), tr("通道数"), tr("状态"),
         tr("应答"), tr("超时"), tr("CRC错误"), tr("p50 ms"), tr("p99 ms"), tr("特殊值通道")});
    // The values header is the address followed by the labels MeasurementRowLabels gives for eight
    // channels.
    QStringList values{tr("地址")};
    for (const std::string& label : MeasurementRowLabels(8))
        values << QString::fromStdString(label);
    ValuesTable->setHorizontalHeaderLabels(values);
    // The catalogue's word follows the language; the rest are the module's.
    for (int r = 0; r < BusTable->rowCount(); ++r) {
        // The firmware is read back from its own cell, so each row's catalogue word is redone
        // without the module; e.g. a row whose firmware is at or above kNewCatalogueVersion reads
        // 新目录.
        const int firmware = BusTable->item(r, kFirmware)->text().toInt();
        SetCell(BusTable, r, kCatalogue, CatalogueWord(firmware));
    }
    BusTable->resizeColumnsToContents();
}

QString BusPage::CatalogueWord(int32_t firmware) {
    // Firmware at or above kNewCatalogueVersion gives the new catalogue; anything lower, zero
    // included, gives the old one.
    return firmware >= kNewCatalogueVersion ? tr("新目录") : tr("旧目录");
}

void BusPage::Clear() {
    BusTable->setRowCount(0);
    ValuesTable->setRowCount(0);
    // The address list is emptied with the rows, so ShowValues finds no row until ListPolled runs
    // again.
    valueRowSlaves_.clear();
    NoteLabel->clear();
    OpenBtn->setEnabled(false);
    AssignBtn->setEnabled(false);
}

void BusPage::SetCell(QTableWidget* table, int row, int col, const QString& text) {
    QTableWidgetItem* item = table->item(row, col);
    if (!item) {
        // First write to a cell: the item is made here with its alignment, which is set only at
        // this point.
        item = new QTableWidgetItem(text);
        // Words read from the left, beside the address; figures line up
        // on the right.
        const bool words = table == BusTable && (col == kIdentity || col == kCatalogue ||
                                                 col == kState || col == kSpecial);
        item->setTextAlignment((words ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        table->setItem(row, col, item);
        return;
    }
    // Unchanged text is not set again, so a repeated refresh emits no itemChanged and causes no
    // repaint for that cell.
    if (item->text() != text) item->setText(text);
}

void BusPage::AddModule(const BusModule& module) {
    const ModuleInfo& info = module.info;
    const int row = BusTable->rowCount();
    // Signals stay blocked for the whole row, so building it, the check state included, emits no
    // itemChanged and so no TicksChanged.
    const QSignalBlocker quiet(BusTable);
    BusTable->insertRow(row);
    // The address item is made directly so it can be checkable and ticked; it gets none of
    // SetCell's alignment.
    auto* address = new QTableWidgetItem(QString::number(info.slave));
    address->setFlags(address->flags() | Qt::ItemIsUserCheckable);
    address->setCheckState(Qt::Checked);
    BusTable->setItem(row, kAddress, address);
    SetCell(BusTable, row, kIdentity, QString::fromStdString(IdentityText(info)));
    SetCell(BusTable, row, kFirmware, QString::number(info.firmware));
    SetCell(BusTable, row, kCatalogue, CatalogueWord(info.firmware));
    SetCell(BusTable, row, kChannels, QString::number(info.channelCount));
    // A default BusRowLive and empty stats fill the state, special and figure cells, so every cell
    // of the row has an item and later updates only change text.
    ShowLive(row, BusRowLive{}, info.channelCount);
    // One empty RecordStats, built on first use, serves every new row.
    static const RecordStats kNothingYet;
    ShowFigures(row, kNothingYet, info.slave);
    BusTable->resizeColumnsToContents();
}

void BusPage::ShowModule(int row, const BusModule& module) {
    const ModuleInfo& info = module.info;
    const QSignalBlocker quiet(BusTable);
    // The address item exists from AddModule, so `row` must be a row already added.
    BusTable->item(row, kAddress)->setText(QString::number(info.slave));
    SetCell(BusTable, row, kIdentity, QString::fromStdString(IdentityText(info)));
    SetCell(BusTable, row, kFirmware, QString::number(info.firmware));
    SetCell(BusTable, row, kCatalogue, CatalogueWord(info.firmware));
    SetCell(BusTable, row, kChannels, QString::number(info.channelCount));
}

void BusPage::ShowLive(int row, const BusRowLive& live, int channelCount) {
    const QString state = BusStateText(live);
    const bool changed =
        !BusTable->item(row, kState) || BusTable->item(row, kState)->text() != state;
    SetCell(BusTable, row, kState, state);
    // "无应答（自 09:05:02）" is wider than "在线": shown whole.
    if (changed) BusTable->resizeColumnToContents(kState);
    SetCell(BusTable, row, kSpecial,
            live.valid ? SpecialChannelsText(live.values, channelCount) : QString());
    // Red unless the module is online with no note; e.g. a pending address note turns the state
    // red even while online.
    const QBrush brush = live.plan.state == BusModuleState::Online && live.note.isEmpty()
                             ? QBrush()
                             : QBrush(Qt::red);
    QTableWidgetItem* item = BusTable->item(row, kState);
    if (item->foreground() != brush) item->setForeground(brush);
}

void BusPage::ShowFigures(int row, const RecordStats& stats, uint8_t slave) {
    // An exception is an answer too: the module heard and replied.
    const long answers = stats.SlaveCount(slave, RecordOutcome::Ok) +
                         stats.SlaveCount(slave, RecordOutcome::Exception);
    const std::pair<int, QString> figures[] = {
        {kAnswers, QString::number(answers)},
        {kTimeouts, QString::number(stats.SlaveCount(slave, RecordOutcome::Timeout))},
        {kCrcErrors, QString::number(stats.SlaveCount(slave, RecordOutcome::CrcError))},
        {kP50, FigureText(stats.SlavePercentileMs(slave, 50))},
        {kP99, FigureText(stats.SlavePercentileMs(slave, 99))}};
    for (const auto& [column, text] : figures) {
        const QTableWidgetItem* before = BusTable->item(row, column);
        // Compares character counts with the text before, a missing item counting as 0; e.g. "99"
        // to "100" resizes the column, "100" to "99" does not.
        const bool longer = text.size() > (before ? before->text().size() : 0);
        SetCell(BusTable, row, column, text);
        // A column sized for "0" when the row came cuts "598" later (a
        // two-character header such as "应答" is narrower than three digits),
        // and answers pass 99 within a minute: shown whole, not as "…".
        if (longer) BusTable->resizeColumnToContents(column);
    }
}

bool BusPage::Ticked(int row) const {
    // A row without an address item reads as not ticked.
    const QTableWidgetItem* item = BusTable->item(row, kAddress);
    return item && item->checkState() == Qt::Checked;
}

void BusPage::SetTicked(int row, bool ticked) {
    // Setting the check state emits itemChanged, so TicksChanged follows unless signals are
    // blocked.
    BusTable->item(row, kAddress)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

int BusPage::SelectedRow() const {
    const QList<QTableWidgetItem*> selected = BusTable->selectedItems();
    // Rows are selected whole, one at a time, so any selected item gives the row.
    return selected.isEmpty() ? -1 : selected.front()->row();
}

void BusPage::ListPolled(const std::vector<const BusModule*>& modules) {
    // valueRowSlaves_ maps each values row to its address, in the order given, for ShowValues to
    // look up.
    ValuesTable->setRowCount(int(modules.size()));
    valueRowSlaves_.clear();
    for (int r = 0; r < int(modules.size()); ++r) {
        const ModuleInfo& info = modules[r]->info;
        valueRowSlaves_.push_back(info.slave);
        // Every value cell is cleared, so a row shows nothing until its module's next values
        // arrive.
        for (int c = 1; c < kValueColumns; ++c) SetCell(ValuesTable, r, c, QString());
        SetCell(ValuesTable, r, 0, QString::number(info.slave));
    }
}

void BusPage::ShowValues(const BusModule& module, const BusRowLive& live) {
    const ModuleInfo& info = module.info;
    // The row is found by address, not position; an address ListPolled did not list is ignored.
    const auto at = std::find(valueRowSlaves_.begin(), valueRowSlaves_.end(), info.slave);
    if (at == valueRowSlaves_.end()) return;
    const int r = int(at - valueRowSlaves_.begin());
    // A module of fewer channels leaves the others empty; its cold
    // junctions stay in the last two columns.
    const int channels = std::min<int>(info.channelCount, 8);
    for (int c = 0; c < 8 + 2; ++c) {
        // Columns 0 to 7 show channels by index, and 8 and 9 show values[channels] and
        // values[channels + 1]; e.g. a 4-channel module fills columns 0 to 3, leaves 4 to 7 empty
        // and takes its cold junctions from values[4] and values[5].
        const int index = c < 8 ? c : channels + (c - 8);
        // A cell also stays empty when values holds no entry for its index; e.g. an empty vector
        // leaves every cell empty.
        const bool shown = (c < channels || c >= 8) && index < int(live.values.size());
        const float value = shown ? live.values[index] : 0.0f;
        const QString text =
            shown ? QString::fromStdString(MeasurementText(value, info.decimals[index], live.valid))
                  : QString();
        SetCell(ValuesTable, r, c + 1, text);
        QTableWidgetItem* item = ValuesTable->item(r, c + 1);
        const QBrush brush =
            shown && live.valid && IsSpecialValue(value) ? SpecialBrush() : QBrush();
        if (item->background() != brush) item->setBackground(brush);
        // Values that are not of the last read are shown in grey.
        const QBrush fore = live.valid ? QBrush() : QBrush(Qt::gray);
        if (item->foreground() != fore) item->setForeground(fore);
    }
}

}  // namespace tarvo
