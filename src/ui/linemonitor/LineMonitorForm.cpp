/*
 * Shows a dialog that listens to a line another master drives. The LineMonitor is owned here and
 * started and stopped by the bar's buttons. While it runs, a timer firing every kRefreshMs (200
 * ms) pulls its new exchanges into the transaction view, the per-slave figures into the table, and
 * its state into the label. Open only sets the line and shows the form; listening starts with
 * 开始监听. Per-slave decoders are rebuilt only when the monitor's modules version or slave count
 * changes. The back button, Escape and the close box all stop the monitor, hide the form and emit
 * BackToMasterWork.
 */
#include "LineMonitorForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "SlaveFiguresTable.h"
#include "commlog/TransactionView.h"
#include "module/LineMaster.h"
#include "monitor/LineMonitor.h"
#include "texts/LinkTexts.h"
#include "texts/MonitorTexts.h"
#include "texts/RecordStatsTexts.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {

TLineMonitorForm::TLineMonitorForm(WindowServices services, QWidget* parent)
    : QDialog(parent),
      services_(std::move(services)),
      monitor_(std::make_unique<LineMonitor>(kModuleRecordCapacity)),
      timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("LineMonitorForm"));
    setWindowModality(Qt::ApplicationModal);
    // The transaction view's columns are measured for the log window's text.
    setFont(PixelFont(12));
    StateLabel = Named(new QLabel(this), "StateLabel");
    StateLabel->setWordWrap(true);
    StateLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Transactions = new TransactionView(monitor_->Record(), services_, this);
    // Everything heard is the other master's: there is no polling of ours.
    Transactions->PollingChk->hide();
    Figures = new SlaveFiguresTable(this);
    auto* splitter = Named(new QSplitter(Qt::Vertical, this), "MonitorSplitter");
    splitter->addWidget(Transactions);
    splitter->addWidget(Figures);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    // Room for the figures of six slaves.
    splitter->setSizes({440, 180});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildBar());
    layout->addWidget(StateLabel);
    layout->addWidget(splitter, 1);
    resize(1100, 700);
    connect(timer_, &QTimer::timeout, this, &TLineMonitorForm::Refresh);
    RetranslateUi();
    EnableButtons();
}

TLineMonitorForm::~TLineMonitorForm() {
    // Stops the monitor before the unique_ptr frees it, so listening ends even if the form is
    // destroyed while running.
    monitor_->Stop();
}

QWidget* TLineMonitorForm::BuildBar() {
    auto* bar = new QWidget(this);
    LineLabel = Named(new QLabel(bar), "LineLabel");
    FindLineChk = Named(new QCheckBox(bar), "FindLineChk");
    CatalogueLabel = Named(new QLabel(bar), "CatalogueLabel");
    CatalogueBox = Named(new QComboBox(bar), "CatalogueBox");
    // Each item carries its CatalogueChoice as data, and RetranslateUi sets the texts by index 0
    // to 2, so this order and the texts there must match.
    for (CatalogueChoice choice :
         {CatalogueChoice::FromIdentity, CatalogueChoice::Older, CatalogueChoice::Newer})
        CatalogueBox->addItem(QString(), static_cast<int>(choice));
    CatalogueLabel->setBuddy(CatalogueBox);
    StartBtn = Named(new QPushButton(bar), "StartBtn");
    StopBtn = Named(new QPushButton(bar), "StopBtn");
    BackBtn = Named(new QPushButton(bar), "BackBtn");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(LineLabel);
    row->addWidget(FindLineChk);
    row->addWidget(CatalogueLabel);
    row->addWidget(CatalogueBox);
    row->addStretch(1);
    row->addWidget(StartBtn);
    row->addWidget(StopBtn);
    row->addWidget(BackBtn);
    connect(StartBtn, &QPushButton::clicked, this, &TLineMonitorForm::StartBtnClick);
    connect(StopBtn, &QPushButton::clicked, this, &TLineMonitorForm::StopBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TLineMonitorForm::BackBtnClick);
    // A new choice goes to the monitor at once and the decoders are redone without waiting for the
    // timer.
    connect(CatalogueBox, &QComboBox::currentIndexChanged, this, [this] {
        monitor_->SetCatalogue(static_cast<CatalogueChoice>(CatalogueBox->currentData().toInt()));
        UpdateDecoders();
    });
    return bar;
}

void TLineMonitorForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
}

void TLineMonitorForm::RetranslateUi() {
    setWindowTitle(tr("监听总线"));
    FindLineChk->setText(tr("自动识别速率和校验"));
    CatalogueLabel->setText(tr("参数目录："));
    CatalogueBox->setItemText(0, tr("按识别文本"));
    CatalogueBox->setItemText(1, tr("旧版（固件低于135）"));
    CatalogueBox->setItemText(2, tr("新版（固件135及以上）"));
    StartBtn->setText(tr("开始监听"));
    StopBtn->setText(tr("停止监听"));
    BackBtn->setText(tr("返回主站工作"));
    Figures->RetranslateUi();
    ShowState();
}

void TLineMonitorForm::Open(const BusLine& line) {
    line_ = line;
    LineLabel->setText(QString::fromStdString(LineText(line)));
    // A gateway's serial line is set at the gateway.
    FindLineChk->setEnabled(!IsNetworkLink(line));
    if (IsNetworkLink(line)) FindLineChk->setChecked(false);
    EnableButtons();
    ShowState();
    show();
    raise();
    activateWindow();
}

void TLineMonitorForm::StartBtnClick() {
    // A second press while running is ignored. Refresh runs at once so the state shows without
    // waiting for the first tick.
    if (monitor_->Running()) return;
    monitor_->Start(line_, FindLineChk->isChecked());
    timer_->start(kRefreshMs);
    Refresh();
}

void TLineMonitorForm::StopBtnClick() {
    // The timer is not stopped here: Refresh stops it once the monitor no longer reports running,
    // after drawing that state.
    monitor_->Stop();
    Refresh();
}

void TLineMonitorForm::BackBtnClick() {
    // The order is stop, stop the timer, then one last Refresh so the final exchanges and state
    // are taken before hiding; the signal comes last.
    monitor_->Stop();
    timer_->stop();
    Refresh();
    hide();
    emit BackToMasterWork();
}

void TLineMonitorForm::reject() {
    BackBtnClick();
}

void TLineMonitorForm::closeEvent(QCloseEvent* event) {
    // The close is ignored and handled as 返回主站工作, so the form is only hidden and the same form
    // serves the next Open.
    event->ignore();
    BackBtnClick();
}

void TLineMonitorForm::Refresh() {
    Transactions->TakeNew();
    UpdateDecoders();
    Figures->Show(monitor_->Figures(), *monitor_);
    ShowState();
    EnableButtons();
    // The timer stops only after this last draw, so a monitor that ended by itself (port lost, not
    // found) still has its final state shown.
    if (!monitor_->Running()) timer_->stop();
}

void TLineMonitorForm::UpdateDecoders() {
    // What a slave is decoded by changes as the monitor learns it.
    const std::vector<SlaveSummary> figures = monitor_->Figures();
    const uint64_t version = monitor_->ModulesVersion();
    // Both the version and the slave count must match to skip. For example, version 3 with 2
    // slaves followed by version 3 with 3 slaves rebuilds. decodersVersion_ starts at UINT64_MAX
    // so the first call rebuilds unless the monitor also reports that version with no slaves.
    if (version == decodersVersion_ && figures.size() == slavesDecoded_) return;
    decodersVersion_ = version;
    slavesDecoded_ = figures.size();
    // DecoderFor(0) becomes the view's general decoder; then each slave in the figures gets its
    // own.
    Transactions->SetDecoder(monitor_->DecoderFor(0));
    for (const SlaveSummary& s : figures)
        Transactions->SetSlaveDecoder(s.slave, monitor_->DecoderFor(s.slave));
}

void TLineMonitorForm::EnableButtons() {
    const bool running = monitor_->Running();
    StartBtn->setEnabled(!running);
    StopBtn->setEnabled(running);
    // Re-evaluated on every Refresh, so the box comes back when a monitor stops by itself, but
    // never for a network link.
    FindLineChk->setEnabled(!running && !IsNetworkLink(line_));
}

void TLineMonitorForm::ShowState() {
    const MonitorStatus status = monitor_->Status();
    const QString format = QString::fromStdString(LineFormatText(status.format));
    QString text;
    switch (status.state) {
        case MonitorState::Idle:
            text = tr("只听不发：监听时本软件不向总线发送任何字节。");
            break;
        case MonitorState::Opening:
            text = tr("正在打开 %1...").arg(QString::fromStdString(LinkName(line_)));
            break;
        case MonitorState::Searching:
            text = LineTryingText(status.trying, status.search.bytesHeard);
            break;
        case MonitorState::Listening:
            // With the search on, a second line gives the format found, the seconds taken and the
            // tries.
            text = tr("正在监听 %1（只听不发）").arg(format);
            if (FindLineChk->isChecked())
                text +=
                    '\n' + LineFoundText(status.format, status.search.seconds, status.search.tried);
            break;
        case MonitorState::OpenFailed:
            // The failure text for the link comes first, followed by the port's own error text.
            text = QString::fromStdString(LinkOpenFailureText(line_, status.portError)) + ' ' +
                   QString::fromStdString(status.portError);
            break;
        case MonitorState::NotFound:
            text = LineNotFoundText(status.search.bytesHeard, status.search.seconds,
                                    status.search.tried);
            break;
        case MonitorState::PortLost:
            text = ListenLostText(line_);
            break;
        case MonitorState::Stopped:
            text = tr("已停止监听。");
            break;
    }
    // The latency note is added under whatever state is shown, once the timer latency passes
    // kHighLatencyMs.
    if (status.latency.timerMs > kHighLatencyMs)
        text += '\n' + ListenLatencyText(status.latency.usbTty, status.latency.timerMs);
    // Setting only changed text keeps the label from being set again on every refresh when nothing
    // has changed.
    if (StateLabel->text() != text) StateLabel->setText(text);
}

}  // namespace tarvo
