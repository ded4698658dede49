/*
 * Shows the transaction model in a table and feeds it from the shared record. A timer calls
 * TakeNew, which copies at most kTakePerTurn new entries from where the last turn stopped and
 * appends them. It also keeps following the bottom row if the view was there, notes a high USB
 * latency once, and refreshes the statistics at most every half second. The timer runs slowly
 * while the view is hidden and faster once shown. Filter controls rebuild the model's rows, and
 * the selected row's frames are fetched from the record for the hex pane. Export first takes what
 * is new, so the file holds everything recorded up to the click.
 */
#include "TransactionView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "TransactionExport.h"
#include "TransactionModel.h"
#include "modbus/TransactionRing.h"
#include "session/FileChooser.h"
#include "texts/FailureTexts.h"
#include "texts/RecordStatsTexts.h"
#include "texts/RecordTexts.h"
#include "toolkit/IMessages.h"
#include "toolkit/QtMessages.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {
namespace {

// Entries taken in one turn of the timer: a burst is shown over a few turns
// rather than stalling the window.
constexpr size_t kTakePerTurn = 20000;
// The statistics' percentiles are worked out at most this often.
constexpr qint64 kStatsEveryMs = 500;
// The columns' widths as designed for the log window's text, from the time
// on; a header's words may ask for more.
constexpr int kColumnWidths[] = {88, 36, 64, 190, 110, 56, 36};

}  // namespace

TransactionView::TransactionView(const TransactionRing& ring, WindowServices services,
                                 QWidget* parent)
    : QWidget(parent),
      ring_(ring),
      services_(std::move(services)),
      model_(new TransactionModel(ring.Capacity(), this)),
      timer_(new QTimer(this)) {
    // Missing services fall back to the defaults, so every later use can dereference them.
    if (!services_.messages) services_.messages = &DefaultMessages();
    if (!services_.files) services_.files = &DefaultFileChooser();
    setObjectName(QStringLiteral("TransactionView"));
    Table = Named(new QTableView(this), "TransactionTable");
    Table->setModel(model_);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setWordWrap(false);
    Table->verticalHeader()->hide();
    // Every row the same height: the table then never measures 100,000 rows.
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of text plus 4 pixels per row.
    Table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    Table->horizontalHeader()->setStretchLastSection(true);
    // Seven widths for eight columns: the result column is last and stretches instead.
    for (int c = 0; c < int(std::size(kColumnWidths)); ++c)
        Table->setColumnWidth(c, kColumnWidths[c]);
    HexView = Named(new QPlainTextEdit(this), "TransactionHex");
    HexView->setReadOnly(true);
    HexView->setFixedHeight(fontMetrics().height() * 3 + 12);
    StatsLabel = Named(new QLabel(this), "TransactionStats");
    StatsLabel->setWordWrap(true);
    StatsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(BuildFilterBar());
    layout->addWidget(Table, 1);
    layout->addWidget(HexView);
    layout->addWidget(StatsLabel);
    layout->addWidget(BuildExportBar());

    connect(Table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TransactionView::ShowSelectedHex);
    connect(timer_, &QTimer::timeout, this, &TransactionView::TakeNew);
    // Starts at the slow rate; showEvent switches to kPollMs once the view is visible.
    timer_->start(kHiddenPollMs);
    // Run after both bars exist, since it sets the text of every control they hold.
    RetranslateUi();
}

void TransactionView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Catches up at once rather than waiting a turn, and shows the figures skipped while hidden.
    TakeNew();
    if (statsStale_) ShowStats();
    timer_->start(kPollMs);
}

void TransactionView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_->start(kHiddenPollMs);
}

void TransactionView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TransactionView::RetranslateUi() {
    ErrorsOnlyChk->setText(tr("只看错误"));
    for (int i = 0; i < FunctionBox->count(); ++i) {
        const int function = FunctionBox->itemData(i).toInt();
        FunctionBox->setItemText(i, function == 0 ? tr("全部功能")
                                    : function == TransactionFilter::kLinkRows
                                        ? tr("链路事件")
                                        : FunctionName(uint8_t(function)));
    }
    // The function column as wide as the longest function's name in this
    // language, never narrower than it was designed.
    int functionWidth = kColumnWidths[TransactionModel::Function];
    // The names of these function codes in the current language set the column's width, with 12
    // pixels of margin.
    for (int function : {3, 4, 6, 16, 102, 103})
        functionWidth =
            std::max(functionWidth,
                     Table->fontMetrics().horizontalAdvance(FunctionName(uint8_t(function))) + 12);
    Table->setColumnWidth(TransactionModel::Function, functionWidth);
    // The narrow columns as wide as their header's words.
    for (int c : {TransactionModel::Slave, TransactionModel::Response, TransactionModel::Retries}) {
        const QString header = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // The 14 pixels leave room around the header's words.
        Table->setColumnWidth(
            c, std::max(kColumnWidths[c],
                        Table->horizontalHeader()->fontMetrics().horizontalAdvance(header) + 14));
    }
    PollingChk->setText(tr("显示轮询"));
    NameFilterEdit->setPlaceholderText(tr("按参数名称筛选，如 输入1/IT"));
    ShownOnlyChk->setText(tr("只导出显示的行"));
    ExportCsvBtn->setText(tr("导出CSV"));
    ExportCaptureBtn->setText(tr("导出抓包(pcapng)"));
    // The rows keep their place and selection; only their words change. The
    // filter is left as it is: a parameter is found by its name in either
    // language.
    model_->Retranslate();
    // The hex pane and statistics are built from translated texts, so they are redone too.
    ShowSelectedHex();
    ShowStats();
}

QWidget* TransactionView::BuildFilterBar() {
    auto* bar = new QWidget(this);
    ErrorsOnlyChk = Named(new QCheckBox(bar), "ErrorsOnlyChk");
    FunctionBox = Named(new QComboBox(bar), "FunctionBox");
    // Named by RetranslateUi; the filter goes by the data.
    for (int function : {0, 4, 103, 102, TransactionFilter::kLinkRows})
        FunctionBox->addItem(QString(), function);
    PollingChk = Named(new QCheckBox(bar), "PollingChk");
    NameFilterEdit = Named(new QLineEdit(bar), "NameFilterEdit");
    NameFilterEdit->setClearButtonEnabled(true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ErrorsOnlyChk);
    row->addWidget(FunctionBox);
    row->addWidget(PollingChk);
    row->addWidget(NameFilterEdit, 1);
    // The signals are connected after the items are added, so the first item becoming current does
    // not call ApplyFilter before the other controls exist.
    connect(ErrorsOnlyChk, &QCheckBox::toggled, this, &TransactionView::ApplyFilter);
    connect(PollingChk, &QCheckBox::toggled, this, &TransactionView::ApplyFilter);
    connect(FunctionBox, &QComboBox::currentIndexChanged, this, &TransactionView::ApplyFilter);
    connect(NameFilterEdit, &QLineEdit::textChanged, this, &TransactionView::ApplyFilter);
    return bar;
}

QWidget* TransactionView::BuildExportBar() {
    auto* bar = new QWidget(this);
    ShownOnlyChk = Named(new QCheckBox(bar), "ShownOnlyChk");
    // Export defaults to the filtered rows.
    ShownOnlyChk->setChecked(true);
    ExportCsvBtn = Named(new QPushButton(bar), "ExportCsvBtn");
    ExportCaptureBtn = Named(new QPushButton(bar), "ExportCaptureBtn");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ShownOnlyChk);
    row->addStretch(1);
    row->addWidget(ExportCsvBtn);
    row->addWidget(ExportCaptureBtn);
    connect(ExportCsvBtn, &QPushButton::clicked, this, &TransactionView::ExportCsvBtnClick);
    connect(ExportCaptureBtn, &QPushButton::clicked, this, &TransactionView::ExportCaptureBtnClick);
    return bar;
}

void TransactionView::ApplyFilter() {
    TransactionFilter filter;
    filter.errorsOnly = ErrorsOnlyChk->isChecked();
    filter.function = FunctionBox->currentData().toInt();
    filter.showPolling = PollingChk->isChecked();
    filter.text = NameFilterEdit->text();
    model_->SetFilter(filter);
    // After the model reset the table follows the newest row again.
    Table->scrollToBottom();
}

void TransactionView::TakeNew() {
    std::vector<TransactionRecord> records;
    // next_ becomes what CopySince returns and is where the next turn asks from; a burst bigger
    // than kTakePerTurn is taken over several turns.
    next_ = ring_.CopySince(next_, &records, kTakePerTurn);
    // Even with nothing new, stale figures are shown once their interval has passed.
    if (records.empty()) return ShowStatsIfDue();
    // Following the newest row unless the user scrolled away from it.
    const QScrollBar* bar = Table->verticalScrollBar();
    // Read before appending: the new rows raise the maximum, and measured afterwards the view
    // would look scrolled up and stop following.
    const bool atBottom = bar->value() >= bar->maximum();
    model_->Append(records);
    if (atBottom) Table->scrollToBottom();
    NoteLatency(records);
    statsStale_ = true;
    ShowStatsIfDue();
}

void TransactionView::ShowStatsIfDue() {
    // Nobody reads them out of sight; they are made when the view is shown.
    if (!isVisible()) return;
    // Also after the last burst: a quiet record still gets its figures.
    if (statsStale_ && QDateTime::currentMSecsSinceEpoch() - statsShownAt_ >= kStatsEveryMs)
        ShowStats();
}

void TransactionView::NoteLatency(const std::vector<TransactionRecord>& records) {
    for (const TransactionRecord& r : records) {
        // Only a port-open event whose latency exceeds kHighLatencyMs is told, and latencyTold_
        // makes it the only one for the view's life.
        if (latencyTold_ || r.event != LinkEvent::PortOpened || r.latencyMs <= kHighLatencyMs)
            continue;
        latencyTold_ = true;
        emit LatencyNote(LatencyAdviceText(r.usbTty, r.latencyMs));
    }
}

void TransactionView::SetDecoder(std::shared_ptr<const TransactionDecoder> decoder) {
    model_->SetDecoder(std::move(decoder));
    ShowSelectedHex();
}

void TransactionView::SetSlaveDecoder(uint8_t slave,
                                      std::shared_ptr<const TransactionDecoder> decoder) {
    model_->SetSlaveDecoder(slave, std::move(decoder));
    ShowSelectedHex();
}

void TransactionView::ShowSelectedHex() {
    const QModelIndex current = Table->currentIndex();
    // With no row selected the pane is emptied.
    if (!current.isValid()) return HexView->clear();
    const TransactionRecord& r = model_->RecordAt(current.row());
    std::vector<uint8_t> request, reply;
    // FramesOf fails when the record no longer holds this entry's frames, though the model still
    // holds the entry itself.
    if (!ring_.FramesOf(r, &request, &reply))
        return HexView->setPlainText(tr("（此记录的报文已被新的记录覆盖）"));
    QString text;
    if (!request.empty()) text += QStringLiteral("TX:") + HexText(request) + '\n';
    if (!reply.empty()) text += QStringLiteral("RX:") + HexText(reply) + '\n';
    // The reply bytes go to the decoder along with the record.
    text += RecordLineText(
        r, model_->DecoderFor(r).Decode(r, model_->StatusWordsAt(current.row()), &reply));
    HexView->setPlainText(text);
}

void TransactionView::ShowStats() {
    // Setting the time and clearing the stale flag is what throttles ShowStatsIfDue.
    statsShownAt_ = QDateTime::currentMSecsSinceEpoch();
    statsStale_ = false;
    StatsLabel->setText(StatsText(model_->Stats()));
}

void TransactionView::ExportCsvBtnClick() {
    Export(false);
}

void TransactionView::ExportCaptureBtnClick() {
    Export(true);
}

void TransactionView::Export(bool capture) {
    // Takes what is new first, up to kTakePerTurn entries, so the file includes entries recorded
    // up to the click.
    TakeNew();
    // The proposed name carries the current time to the second and the format's extension.
    const QString name =
        tr("事务记录%1").arg(services_.Now().toString(QStringLiteral("yyyyMMdd_HHmmss"))) +
        (capture ? QStringLiteral(".pcapng") : QStringLiteral(".csv"));
    const QString path =
        services_.files->SaveFileName(this, capture ? FileKind::Capture : FileKind::Csv, name);
    // An empty path means the choice was cancelled, and nothing is written.
    if (path.isEmpty()) return;
    FileFailure failure;
    // The shown-only tick picks between the filtered rows and every held entry.
    if (!ExportTransactions(path, capture ? ExportFormat::Capture : ExportFormat::Csv,
                            ShownOnlyChk->isChecked(), *model_, ring_, &failure))
        services_.messages->Error(
            this,
            tr("无法保存文件 %1：%2").arg(path, QString::fromStdString(FileFailureText(failure))));
}

}  // namespace tarvo
