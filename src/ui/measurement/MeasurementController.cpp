/*
 * Shows the connected module's live values in a two-column grid whose first row is headers, each
 * later row one value labelled from MeasurementRowTexts, and a state label for operation progress.
 * The Build methods must run before anything else touches the grid, state label, recording panel
 * or graph field, since those pointers start null. OnMeasurementMessage writes the values into the
 * grid, then passes each message to the recording panel and the trend window. The connection
 * handlers relabel rows with SetUpMeasurementRows and end or restart the recording, so a
 * recording's header always describes the module it records.
 */
#include "MeasurementController.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "GraphForm.h"
#include "RecordingDescription.h"
#include "RecordingPanel.h"
#include "measurement/MeasurementText.h"
#include "session/LineSession.h"
#include "session/OperationRunner.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {
namespace {

// A cell of the label column (and of the header row).
QTableWidgetItem* LabelItem(const QString& text = {}) {
    // Used both for the header row and the label column, so both share the grey, centred look.
    auto* item = new QTableWidgetItem(text);
    item->setBackground(QColor(236, 236, 236));
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace

MeasurementController::MeasurementController(LineSession& session, WindowServices services,
                                             QObject* parent)
    : QObject(parent), session_(session), services_(std::move(services)) {
    FillMeasurementRowTexts(8);
    // Entries from index 8 up get one decimal until the module supplies its own.
    for (int i = 8; i < kMeasurementRowCapacity; ++i) session_.Module().decimals[i] = 1;
    // The label beside the live values says what the operation does too.
    connect(session_.Runner(), &OperationRunner::Progress, this, [this](const QString& text) {
        // Progress text is taken only between ShowProgress and HideProgress, so a stray progress
        // signal cannot make a hidden label show stale text.
        if (!StateLabel->isHidden()) StateLabel->setText(text);
    });
}

QWidget* MeasurementController::BuildValuePanel() {
    ValuePanel = Named(new QWidget, "ValuePanel");
    BuildGrid();
    BuildStateLabel();
    auto* valueLayout = new QVBoxLayout(ValuePanel);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    valueLayout->addWidget(MeasurementGrid, 1);
    valueLayout->addWidget(StateLabel);
    return ValuePanel;
}

void MeasurementController::BuildGrid() {
    // Starts with no rows; SetUpGrid or SetUpMeasurementRows adds them once the labels are known.
    MeasurementGrid = Named(new QTableWidget(0, 2, ValuePanel), "MeasurementGrid");
    MeasurementGrid->horizontalHeader()->hide();
    MeasurementGrid->verticalHeader()->hide();
    MeasurementGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MeasurementGrid->verticalHeader()->setDefaultSectionSize(22);
    MeasurementGrid->setColumnWidth(0, 80);
    MeasurementGrid->horizontalHeader()->setStretchLastSection(true);
    MeasurementGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MeasurementGrid->setSelectionMode(QAbstractItemView::NoSelection);
    MeasurementGrid->setFocusPolicy(Qt::NoFocus);
    MeasurementGrid->setFont(PixelFont(15));
}

void MeasurementController::BuildStateLabel() {
    StateLabel = Named(new QLabel(ValuePanel), "StateLabel");
    StateLabel->setAlignment(Qt::AlignCenter);
    StateLabel->setFont(PixelFont(20, true));
    StateLabel->setStyleSheet(QStringLiteral("color: teal;"));
    StateLabel->setWordWrap(true);
    StateLabel->hide();
}

QLayout* MeasurementController::BuildGraphRow() {
    GraphEdit = Named(new CrossEdit(1, 8), "GraphEdit");
    GraphEdit->SetMessages(services_.messages);
    GraphEdit->SetInputLimit(2, false);
    // The field counts from 1, while OnMeasurementMessage passes its value minus one to the trend
    // window as a value index.
    GraphEdit->SetValue(1);
    GraphBtn = Named(new QPushButton(tr("显示波形")), "GraphBtn");
    connect(GraphBtn, &QPushButton::clicked, this, &MeasurementController::GraphBtnClick);
    auto* row = new QHBoxLayout;
    row->addWidget(GraphEdit);
    row->addWidget(GraphBtn);
    return row;
}

RecordingPanel* MeasurementController::BuildRecording(QWidget* bar) {
    Recording = new RecordingPanel(services_.messages, services_.files, services_.clock, bar);
    Recording->RecordBtn->setMinimumHeight(40);
    Recording->RecordBtn->setFont(PixelFont(15));
    return Recording;
}

void MeasurementController::SetUpGrid() {
    // 14 rows is the header row plus one row per entry of kMeasurementRowCapacity; entries past
    // channelCount + 2 are blank labels.
    MeasurementGrid->setRowCount(14);
    MeasurementGrid->setItem(0, 0, LabelItem(tr("测量通道")));
    MeasurementGrid->setItem(0, 1, LabelItem(tr("测量值")));
    for (int i = 0; i < kMeasurementRowCapacity; ++i)
        MeasurementGrid->setItem(i + 1, 0,
                                 LabelItem(QString::fromUtf8(MeasurementRowTexts[i].data())));
}

void MeasurementController::RetranslateUi() {
    GraphBtn->setText(tr("显示波形"));
    if (auto* item = MeasurementGrid->item(0, 0)) item->setText(tr("测量通道"));
    if (auto* item = MeasurementGrid->item(0, 1)) item->setText(tr("测量值"));
    // The row labels again for the channels shown; the values stay.
    FillMeasurementRowTexts(rowChannels_);
    for (int i = 1; i < MeasurementGrid->rowCount() && i <= kMeasurementRowCapacity; ++i) {
        if (auto* item = MeasurementGrid->item(i, 0))
            item->setText(QString::fromUtf8(MeasurementRowTexts[i - 1].data()));
    }
    FitLabelColumn();
    // Needs BuildRecording to have run; the new header only takes effect while a module is
    // connected.
    Recording->Redescribe(DescribeRecording(session_));
}

void MeasurementController::FillMeasurementRowTexts(int channelCount) {
    rowChannels_ = channelCount;
    // Clearing every entry first leaves the rows past the current count empty, so no label from a
    // larger earlier module stays behind.
    for (auto& text : MeasurementRowTexts) text.fill('\0');
    // Writes channels plus the two cold junctions; snprintf cuts a label longer than 63 bytes and
    // always ends it with a NUL.
    for (int i = 0; i < channelCount + 2; ++i)
        std::snprintf(MeasurementRowTexts[i].data(), MeasurementRowTexts[i].size(), "%s",
                      MeasurementRowLabel(i, channelCount).c_str());
}

void MeasurementController::SetUpMeasurementRows(uint8_t channelCount) {
    // A module never reports more than 8 channels; a larger count must not
    // write past the row tables.
    const int count = std::min<int>(channelCount, kMaxMeasurementChannels);
    FillMeasurementRowTexts(count);
    // Old labels are blanked before the row count shrinks, so rows that remain but change meaning
    // never show a stale label.
    for (int r = 1; r < MeasurementGrid->rowCount(); ++r) {
        if (auto* item = MeasurementGrid->item(r, 0)) item->setText(QString());
    }
    // Header row plus count channels plus two cold junctions, for example 4 channels gives 7 rows
    // with labels in rows 1 to 6.
    MeasurementGrid->setRowCount(count + 3);
    for (int i = 1; i <= count + 2; ++i) {
        auto* item = MeasurementGrid->item(i, 0);
        if (!item) {
            item = LabelItem();
            MeasurementGrid->setItem(i, 0, item);
        }
        item->setText(QString::fromUtf8(MeasurementRowTexts[i - 1].data()));
    }
    FitLabelColumn();
}

void MeasurementController::FitLabelColumn() {
    // The row labels are longer in some languages ("Channel 8") than the
    // width laid out for the shortest; they show whole.
    constexpr int kLaidOut = 80, kPadding = 12;
    // The width is the larger of 80 pixels and the widest label plus 12, so the column never gets
    // narrower than its laid-out width.
    int need = kLaidOut;
    for (int r = 0; r < MeasurementGrid->rowCount(); ++r)
        if (const QTableWidgetItem* item = MeasurementGrid->item(r, 0))
            need = std::max(
                need, MeasurementGrid->fontMetrics().horizontalAdvance(item->text()) + kPadding);
    MeasurementGrid->setColumnWidth(0, need);
}

void MeasurementController::OnMeasurementMessage(const MeasurementMessage& message) {
    if (!session_.PollingEnabled()) return;
    // Only the module in view: the bus's others have their own table.
    if (session_.Module().channelCount == 0 || message.slave != session_.Module().slave) return;
    const auto& decimals = session_.Module().decimals;
    // A message posted before a reconnection may hold fewer values than the
    // grid now has rows; never read past either.
    // Row 0 holds the headers; a grid not yet laid out has no value rows.
    const size_t rows =
        std::min<size_t>(std::max(MeasurementGrid->rowCount() - 1, 0), decimals.size());
    // For example, a grid of 7 rows has 6 value rows; a message of 10 values then fills only rows
    // 1 to 6.
    const size_t n = std::min(message.values.size(), rows);
    for (size_t i = 0; i < n; ++i) {
        const std::string text =
            MeasurementText(message.values[i], decimals[i], message.valid != 0);
        auto* item = MeasurementGrid->item(int(i) + 1, 1);
        // Value cells are created on the first message after a relayout and kept afterwards,
        // right-aligned unlike the labels.
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            MeasurementGrid->setItem(int(i) + 1, 1, item);
        }
        item->setText(QString::fromStdString(text));
    }
    // The recording and the trend are fed even when the grid shows fewer values than the message
    // holds.
    Recording->Take(message);
    if (GraphFrm) GraphFrm->AppendMeasurement(message, GraphEdit->Value() - 1);
}

void MeasurementController::GraphBtnClick() {
    if (!GraphFrm) return;
    // WaveformShown toggles with each click; nothing happens until the trend window exists.
    if (WaveformShown == 0) {
        WaveformShown = 1;
        GraphFrm->show();
    } else {
        WaveformShown = 0;
        GraphFrm->hide();
    }
}

void MeasurementController::ModuleConnected() {
    SetUpMeasurementRows(session_.Module().channelCount);
    // The header names the line now connected.
    Recording->Connected(DescribeRecording(session_));
}

void MeasurementController::ModuleReturned(bool sameModule) {
    // Reconnecting to the same module keeps the rows and lets a running recording go on.
    if (sameModule) return;
    SetUpMeasurementRows(session_.Module().channelCount);
    // A recording describes one module: the one before ends with the port
    // loss, the next one is headed with this one.
    Recording->Disconnected();
    // This order matters: Disconnected closes the old recording before Connected sets the new
    // module's header.
    Recording->Connected(DescribeRecording(session_));
}

void MeasurementController::EndRecording() {
    Recording->Disconnected();
}

void MeasurementController::GreyLiveValues(bool grey) {
    // An empty QBrush leaves the view's default text colour; only cells whose brush differs are
    // changed.
    const QBrush brush = grey ? QBrush(Qt::gray) : QBrush();
    for (int r = 1; r < MeasurementGrid->rowCount(); ++r) {
        QTableWidgetItem* item = MeasurementGrid->item(r, 1);
        if (item && item->foreground() != brush) item->setForeground(brush);
    }
}

void MeasurementController::ClearValues() {
    // Only the value column is cleared; the labels keep describing the module.
    for (int r = 1; r < MeasurementGrid->rowCount(); ++r)
        if (auto* item = MeasurementGrid->item(r, 1)) item->setText(QString());
}

void MeasurementController::ShowProgress(const QString& text) {
    StateLabel->setText(text);
    StateLabel->show();
}

void MeasurementController::HideProgress() {
    StateLabel->hide();
}

}  // namespace tarvo
