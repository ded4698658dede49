// The connection state in a strip at the bottom of the window: which module on which line, a link
// gone quiet ("通讯中断", the live values greyed meanwhile), and a port that
// disappeared ("端口已断开") and came back (the module identified again).
#include <QBoxLayout>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>

#include "MainForm.h"
#include "measurement/RecordingPanel.h"
#include "modbus/ModbusMaster.h"
#include "module/LineMaster.h"
#include "module/ModuleConnection.h"

namespace tarvo {
namespace {

constexpr int kWatchIntervalMs = 200;

int64_t NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

bool PortPresent(const std::string& port) {
    std::error_code ec;
    return std::filesystem::exists(LineDevice(port), ec);
}

}  // namespace

QStatusBar* TMainForm::SetUpConnectionIndicator() {
    // A strip of its own under the buttons: the whole line (module, firmware,
    // channels, port, line settings, address) fits however many buttons the
    // bar holds.
    auto* strip = new QStatusBar(this);
    strip->setObjectName(QStringLiteral("ConnectionStrip"));
    strip->setSizeGripEnabled(false);
    ConnectionLabel = new QLabel(strip);
    ConnectionLabel->setObjectName(QStringLiteral("ConnectionLabel"));
    ConnectionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    strip->addWidget(ConnectionLabel, 1);
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) column->addWidget(strip);
    linkTimer_ = new QTimer(this);
    linkTimer_->setInterval(kWatchIntervalMs);
    connect(linkTimer_, &QTimer::timeout, this, &TMainForm::WatchConnection);
    linkTimer_->start();
    ShowDisconnected();
    return strip;
}

void TMainForm::ShowDisconnected() {
    session_->ClearLine();
    portGone_ = false;
    linkWatch_.Stop();
    ShowLinkState();
}

void TMainForm::ShowConnected(const ModuleLine& request, const ModuleInfo& info) {
    session_->SetLine(request);
    session_->Module = info;
    portGone_ = false;
    linkWatch_.Begin(NowMs(), kPollPeriodMs, request.timeoutMs);
    ShowLinkState();
}

void TMainForm::ShowLinkState() {
    QString text;
    QString style;
    if (!session_->Line()) {
        text = QStringLiteral("未连接");
    } else if (portGone_) {
        text = QStringLiteral("端口已断开");
        style = QStringLiteral("color: red;");
    } else if (linkWatch_.Current() == LinkWatch::State::Lost) {
        text = QStringLiteral("通讯中断");
        style = QStringLiteral("color: red;");
    } else {
        text = QStringLiteral("%1 · 固件%2 · %3通道 · %4 · 地址%5")
                   .arg(QString::fromStdString(IdentityText(session_->Module)))
                   .arg(session_->Module.firmware)
                   .arg(session_->Module.channelCount)
                   .arg(QString::fromStdString(LineText(*session_->Line())))
                   .arg(session_->Line()->address);
    }
    if (ConnectionLabel->text() != text) ConnectionLabel->setText(text);
    if (ConnectionLabel->styleSheet() != style) ConnectionLabel->setStyleSheet(style);
    GreyLiveValues(session_->Line() && (portGone_ || linkWatch_.Current() == LinkWatch::State::Lost));
}

void TMainForm::GreyLiveValues(bool grey) {
    const QBrush brush = grey ? QBrush(Qt::gray) : QBrush();
    for (int r = 1; r < MeasurementGrid->rowCount(); ++r) {
        QTableWidgetItem* item = MeasurementGrid->item(r, 1);
        if (item && item->foreground() != brush) item->setForeground(brush);
    }
}

void TMainForm::WatchConnection() {
    if (!session_->Line()) return;
    if (!portGone_ && !PortPresent(session_->Line()->port)) {
        // The converter was pulled. Polling goes on failing (its values
        // read as none) until the port is back and the module known again.
        portGone_ = true;
        linkWatch_.Stop();
        ShowLinkState();
        return;
    }
    if (portGone_) {
        if (PortPresent(session_->Line()->port) && !Busy()) StartConnecting(*session_->Line(), true);
        return;
    }
    const bool polling = ReadMeasurementThread && ReadMeasurementThread->PollingEnabled();
    const LinkWatch::State before = linkWatch_.Current();
    if (linkWatch_.Tick(NowMs(), polling) != before) ShowLinkState();
}

void TMainForm::FinishReturn(const ModuleLine& request, bool opened, int32_t connected,
                             const ModuleInfo& info) {
    session_->HoldPolling(false);
    // Not yet usable (the device node may appear before it opens, the module
    // may still be starting): the next check tries again, polling rests.
    if (!opened || connected != kConnectOk) return;
    SetPolling(true);
    const bool same =
        info.identity == session_->Module.identity && info.firmware == session_->Module.firmware;
    // Everything that names the module (files, recordings, the restore's
    // judgement of a file) must name the one that answers now.
    session_->Module.firmware = info.firmware;
    session_->Module.identity = info.identity;
    session_->Module.channelCount = info.channelCount;
    std::copy(info.decimals.begin(), info.decimals.end(), session_->Module.decimals.begin());
    ShowConnected(request, info);
    if (ReadMeasurementThread) {
        PollSettings.ValueCount = uint8_t(session_->Module.channelCount + 2);
        ReadMeasurementThread->ConfigurePolling(PollSettings);
    }
    if (same) return;
    // Another module, or other firmware: its pages and access level are not
    // these; the connection reset the access code, so it is asked again.
    SetUpMeasurementRows(session_->Module.channelCount);
    // A recording describes one module: the one before ends with the port
    // loss, the next one is headed with this one.
    Recording->Disconnected();
    Recording->Connected(DescribeRecording());
    RemovePages();
    DuplicateBtn->setEnabled(false);
    EnableConfigButtons(false);
    SetPasswordBtnClick();
}

}  // namespace tarvo
