#include "ConnectionController.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <memory>

#include "ConnectionWatch.h"
#include "SettingsKeys.h"
#include "modbus/ModbusMaster.h"
#include "module/BusModule.h"
#include "module/Identity.h"
#include "module/LineConnect.h"
#include "module/LineMaster.h"
#include "session/LineSession.h"
#include "texts/ConnectTexts.h"
#include "texts/LineTexts.h"
#include "texts/LinkTexts.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/IMessages.h"
#include "toolkit/WidgetSetup.h"

namespace tarvo {

ConnectionController::ConnectionController(LineSession& session, WindowServices services,
                                           PortChooser::Enumerator enumeratePorts, QWidget* window)
    : QObject(window),
      session_(session),
      services_(std::move(services)),
      window_(window),
      watch_(new ConnectionWatch(session, this)) {
    Build(services_.messages, std::move(enumeratePorts));
    connect(watch_, &ConnectionWatch::Changed, this, &ConnectionController::ShowLinkState);
    connect(watch_, &ConnectionWatch::PortBack, this, [this] {
        // A bus whose modules are polled with none in view has no module
        // to identify: its line is opened again.
        if (session_.Module().channelCount == 0) return ReopenBusLine(*session_.Line());
        StartConnecting(*session_.Line(), session_.Module().slave, true);
    });
}

QPushButton* ConnectionController::BuildOpenButton(QWidget* bar) {
    _OpenCommBtn = Named(new QPushButton(tr("打开串口"), bar), "_OpenCommBtn");
    connect(_OpenCommBtn, &QPushButton::clicked, this, &ConnectionController::_OpenCommBtnClick);
    session_.AddOperationControl(_OpenCommBtn);
    return _OpenCommBtn;
}

QStatusBar* ConnectionController::BuildStrip() {
    // A strip of its own under the buttons: the whole line (module, firmware,
    // channels, port, line settings, address) fits however many buttons the
    // bar holds.
    auto* strip = Named(new QStatusBar(window_), "ConnectionStrip");
    strip->setSizeGripEnabled(false);
    ConnectionLabel = Named(new QLabel(strip), "ConnectionLabel");
    ConnectionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Its own font, as the window's: a style sheet taken off again (the red
    // of a lost link) would leave an inherited font at the system's size.
    ConnectionLabel->setFont(PixelFont(14));
    strip->addWidget(ConnectionLabel, 1);
    watch_->Start();
    ShowDisconnected();
    return strip;
}

void ConnectionController::RegisterLineSettings(PropertyStore& store) {
    RegisterLineKeys(store, *this);
}

void ConnectionController::RegisterPortSetting(PropertyStore& store) {
    RegisterPortKey(store, *this);
}

void ConnectionController::_OpenCommBtnClick() {
    // The button is disabled while an operation runs; a click that still
    // arrives (queued before) starts nothing.
    if (session_.Busy()) return;
    emit OpenRequested();
    uint8_t address = kFactoryAddress;
    const std::optional<BusLine> line = ReadLine(*services_.messages, window_, &address);
    if (!line) return;
    session_.Module().slave = address;
    emit Connecting();
    StartConnecting(*line, address, false);
}

void ConnectionController::UseScanFind(const ScanFind& find) {
    if (session_.Busy()) return;
    if (ShowFind(find)) _OpenCommBtnClick();
}

ScanOptions ConnectionController::ScanSettings() {
    if (ChosenLink() != LinkKind::Serial) {
        // Over a gateway only its rate is tried; the host and port are
        // checked when the scan opens the link.
        BusLine line;
        line.link = ChosenLink();
        line.host = GatewayHostEdit->text().trimmed().toStdString();
        line.tcpPort = uint16_t(GatewayPortEdit->Value());
        line.format.baudRate = RateOfListIndex(GatewayRateSel->currentIndex());
        line.delayBeforeSendMs = uint16_t(CommDelayBeforeSendEdit->Value());
        return LineScanOptions(line, uint8_t(Addr->Value()));
    }
    nrDeviceBox1->Refresh();
    ScanOptions options;
    options.port = ComPortName(nrDeviceBox1->PortNumber());
    options.settingsAddress = uint8_t(Addr->Value());
    options.delayBeforeSendMs = uint16_t(CommDelayBeforeSendEdit->Value());
    return options;
}

bool ConnectionController::StartConnecting(const BusLine& line, uint8_t address,
                                           bool portReturned) {
    // The port is closed and opened again by the worker, once the polling
    // cycle under way has ended (RunOperation pauses polling first); the
    // polling thread gets the line back configured, or not at all.
    auto out = std::make_shared<ConnectOutcome>();
    TModbusMaster* master = session_.Master.get();
    ICaller* caller = &session_;
    // A port that came back is read from only: when the same module answers,
    // its pages, access code and row states stay as they are.
    std::optional<ModuleInfo> known;
    if (portReturned) known = session_.Module();
    const bool started = session_.RunOperation(
        [portReturned, network = IsNetworkLink(line)] {
            return portReturned ? tr("正在重新识别仪表...")
                   : network    ? tr("正在连接网关...")
                                : tr("正在打开串口...");
        },
        [line, address, out, master, caller, known](IOperationContext& context) {
            OpenAndConnect(*master, caller, line, address, known, context, out.get());
        },
        [this, line, out, portReturned] {
            if (portReturned)
                FinishReturn(line, *out);
            else
                FinishConnecting(line, *out);
        });
    // Polling resumes only for a module connected (FinishConnecting,
    // FinishReturn), not at the end of the operation.
    if (started) session_.HoldPolling(true);
    return started;
}

void ConnectionController::ReopenBusLine(const BusLine& line) {
    auto out = std::make_shared<ConnectOutcome>();
    TModbusMaster* master = session_.Master.get();
    const bool started = session_.RunOperation(
        [network = IsNetworkLink(line)] {
            return network ? tr("正在连接网关...") : tr("正在打开串口...");
        },
        [line, out, master](IOperationContext&) {
            out->opened = OpenBusLine(*master, line) >= 0;
            if (!out->opened) out->portError = master->LastPortError();
            out->connected = out->opened ? kConnectOk : kConnectReadError;
        },
        [this, line, out] { FinishReturn(line, *out); });
    if (started) session_.HoldPolling(true);
}

void ConnectionController::TakeLineForSweep() {
    emit Connecting();
    ReleasePort();
}

void ConnectionController::ShowBusLine(const BusLine& line) {
    session_.SetLine(line);
    watch_->Begin(line.timeoutMs);
    ShowLinkState();
}

void ConnectionController::OpenBusModule(const BusModule& module) {
    emit Connecting();
    session_.InView() = module;
    ShowConnected(*session_.Line(), module.info);
    emit ModuleConnected();
}

void ConnectionController::FinishConnecting(const BusLine& line, const ConnectOutcome& out) {
    session_.HoldPolling(false);
    lastAttemptFailure_.clear();
    session_.PurgeMeasurementMessages();
    ShowDisconnected();
    if (!out.opened) {
        emit PortError(out.portError);
        Forget();
        // A cancelled connection attempt says nothing.
        const std::string text = LinkOpenFailureText(line, out.portError);
        if (!text.empty()) services_.messages->Error(window_, QString::fromStdString(text));
        return;
    }
    // After the window began closing, or a cancel, nothing more is reported.
    // Polling of the earlier connection stays paused: its module is no
    // longer known.
    auto fail = [this](const QString& text) {
        Forget();
        if (!session_.Master->Aborted() && !session_.Cancelled())
            services_.messages->Error(window_, text);
    };
    const ModuleInfo& info = out.info;
    session_.Module().firmware = info.firmware;
    session_.Module().identity = info.identity;
    // A cancel says nothing. The row tables hold eight channels and the cold
    // junctions; a count that does not fit, or none at all, is no module this
    // tool can show.
    if (out.connected != kConnectOk) return fail(ConnectFailureText(line, out));
    session_.SetPolling(true);
    session_.StartPolling(info.slave, uint8_t(info.channelCount + 2));
    ShowConnected(line, info);
    emit ModuleConnected();
}

QString ConnectionController::ConnectFailureText(const BusLine& line,
                                                 const ConnectOutcome& out) const {
    // A gateway that answered for a module it could not reach says so: the
    // network is fine, the module behind it is not. A connection the gateway
    // ended is the gateway's doing, not the module's.
    if (out.connected == kConnectReadError &&
        (IsGatewayResult(out.lineResult) || out.lineResult == kResultPortClosed))
        return tr("读取仪表参数时发生错误：%1")
            .arg(QString::fromStdString(LineResultText(out.lineResult, LinkName(line))));
    return QString::fromStdString(ConnectResultText(out.connected, out.info));
}

void ConnectionController::Forget() {
    // The channels and what was measured belong to the module that was
    // identified; the other features drop what they hold of it.
    session_.Module().channelCount = 0;
    emit ModuleForgotten();
}

void ConnectionController::FinishReturn(const BusLine& line, const ConnectOutcome& out) {
    session_.HoldPolling(false);
    // Not yet usable (the device node may appear before it opens, the module
    // may still be starting): the next check tries again, polling rests.
    if (!out.opened || out.connected != kConnectOk) {
        if (IsNetworkLink(line)) TellFailedAttempt(line, out);
        return;
    }
    lastAttemptFailure_.clear();
    // A gateway's connection made again, after the record's "reconnecting".
    if (IsNetworkLink(line)) session_.Master->RecordLinkEvent(LinkEvent::Reconnected);
    session_.SetPolling(true);
    if (session_.Module().channelCount == 0) {
        ShowBusLine(line);
        emit ModuleReturned(true);
        return;
    }
    const ModuleInfo& info = out.info;
    const bool same = SameModule(info, session_.Module());
    // Everything that names the module (files, recordings, the restore's
    // judgement of a file) must name the one that answers now.
    ShowConnected(line, info);
    if (session_.ReadMeasurementThread) {
        session_.PollSettings.Targets = {
            {session_.Module().slave, uint8_t(session_.Module().channelCount + 2)}};
        session_.ReadMeasurementThread->ConfigurePolling(session_.PollSettings);
    }
    // Another module, or other firmware: its pages and access level are not
    // these; the connection reset the access code.
    emit ModuleReturned(same);
}

void ConnectionController::TellFailedAttempt(const BusLine& line, const ConnectOutcome& out) {
    watch_->AttemptFailed(GatewayTookConnection(out));
    // What the gateway said, once for each new reason: at the back-off's
    // pace the same words would fill the log.
    const std::string text = out.opened ? LineResultText(out.lineResult, LinkName(line))
                                        : LinkOpenFailureText(line, out.portError);
    if (text.empty() || text == lastAttemptFailure_) return;
    lastAttemptFailure_ = text;
    emit PortError(text);
}

void ConnectionController::ShowConnected(const BusLine& line, const ModuleInfo& info) {
    session_.SetLine(line);
    session_.Module() = info;
    watch_->Begin(line.timeoutMs);
    ShowLinkState();
}

void ConnectionController::ShowDisconnected() {
    session_.ClearLine();
    watch_->End();
    ShowLinkState();
}

void ConnectionController::ShowLinkState() {
    DrawStrip();
    const bool connected = session_.Line().has_value();
    nrDeviceBox1->FollowPorts(!connected);
    emit LinkLost(connected && (watch_->PortGone() || watch_->LinkLost()));
}

void ConnectionController::DrawStrip() {
    QString text;
    QString style;
    if (!session_.Line()) {
        text = tr("未连接");
    } else if (watch_->PortGone()) {
        text = tr("端口已断开");
        style = QStringLiteral("color: red;");
    } else if (watch_->LinkLost()) {
        text = tr("通讯中断");
        style = QStringLiteral("color: red;");
    } else if (session_.Module().channelCount == 0) {
        // A bus swept, none of its modules open.
        text = tr("总线 %1 · %2台仪表")
                   .arg(QString::fromStdString(LineText(*session_.Line())))
                   .arg(session_.Found().size());
    } else {
        text = QString::fromStdString(ConnectedSentence(*session_.Line(), session_.Module()));
    }
    if (ConnectionLabel->text() != text) ConnectionLabel->setText(text);
    if (ConnectionLabel->styleSheet() != style) ConnectionLabel->setStyleSheet(style);
}

void ConnectionController::RetranslateUi() {
    SettingsPage::RetranslateUi();
    if (_OpenCommBtn) _OpenCommBtn->setText(tr("打开串口"));
    if (ConnectionLabel) DrawStrip();
}

void ConnectionController::ReleasePort() {
    session_.SetPolling(false);
    if (session_.Comm1->Active()) {
        session_.Master->RecordLinkEvent(LinkEvent::PortClosed);
        session_.Comm1->Close();
    }
    if (!session_.Line()) return;
    ShowDisconnected();
    Forget();
}

void ConnectionController::TakeMeasurement(const MeasurementMessage& message) {
    watch_->TakeMeasurement(message);
}

}  // namespace tarvo
