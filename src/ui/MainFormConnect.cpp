// Connecting to and identifying the module: open the port with the settings
// page's values, read the identity text, select the catalogue of its firmware,
// read the channel count and decimals, relabel the grid and start polling.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <charconv>
#include <memory>
#include <optional>

#include "MainForm.h"
#include "session/OperationRunner.h"
#include "connection/PortErrorText.h"
#include "measurement/RecordingPanel.h"
#include "modbus/ModbusMaster.h"
#include "module/ChannelDecimals.h"
#include "module/ConnectText.h"
#include "module/Identity.h"
#include "module/LineMaster.h"
#include "module/ModuleConnection.h"
#include "module/OperationAccess.h"
#include "paramdb/ParamDb.h"
#include "toolkit/CrossEdit.h"
#include "toolkit/IMessages.h"

namespace tarvo {
namespace {

const char kSettingsWarning[] = "请以管理员方式运行此软件，否则无法保存设置！";

bool ParseWholeNumber(const QString& text, long long* value) {
    const std::string s = text.trimmed().toStdString();
    const char* first = s.data();
    const char* last = first + s.size();
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, *value);
    return ec == std::errc() && ptr == last && first != last;
}

}  // namespace

void TMainForm::_OpenCommBtnClick() {
    // The button is disabled while an operation runs; a click that still
    // arrives (queued before) starts nothing.
    if (Busy()) return;

    ShowCommInfoChkClick();
    nrDeviceBox1->Refresh();

    ModuleLine request;
    request.format.baudRate = RateOfListIndex(bpsSel->currentIndex());
    // Typed-over text selects nothing; the module's default is used and shown.
    if (!ParityFromListIndex(Parity->findText(Parity->currentText(), Qt::MatchExactly),
                             &request.format.parity)) {
        request.format.parity = kFactoryParity;
        Parity->setCurrentIndex(ParityListIndex(kFactoryParity));
        Parity->setEditText(Parity->itemText(Parity->currentIndex()));
    }

    long long stopBits = 0;
    if (!ParseWholeNumber(Stop->text(), &stopBits)) {
        Messages().Error(this, QStringLiteral("“%1”不是有效的整数！").arg(Stop->text()));
        return;
    }
    if (stopBits != 1 && stopBits != 2) {
        Messages().Error(this, QStringLiteral("通讯停止位数量只能是1或2！"));
        return;
    }
    request.format.stopBits = uint8_t(stopBits);

    // Address 0 is a broadcast that every module on the line would obey.
    int address = 0;
    if (!Addr->WholeNumberIn(1, 247, &address)) {
        Messages().Error(this, QStringLiteral("从站地址必须是1至247之间的整数！"));
        return;
    }
    session_->Module.slave = uint8_t(address);
    if (!SaveSettings()) Messages().Warning(this, QString::fromUtf8(kSettingsWarning));

    // Polling of an earlier connection stays out of the way while the port is
    // reopened and the module identified (the worker waits for the cycle
    // under way); what it measured belongs to that module and is never shown
    // after this.
    PurgeMeasurementMessages();
    // A recording describes one connection; this one is being replaced.
    Recording->Disconnected();
    request.port = ComPortName(nrDeviceBox1->PortNumber());
    request.delayBeforeSendMs = uint16_t(CommDelayBeforeSendEdit->Value());
    request.timeoutMs = uint16_t(TimeOut->Value());
    request.retries = uint8_t(CommRetryTimesEdit->Value());
    request.busIdleWait = QLINKFChkBox->isChecked();
    request.address = session_->Module.slave;
    StartConnecting(request, false);
}

bool TMainForm::StartConnecting(const ModuleLine& request, bool portReturned) {
    // The port is closed and opened again by the worker, once the polling
    // cycle under way has ended (RunOperation pauses polling first); the
    // polling thread gets the line back configured, or not at all.
    struct Outcome {
        bool opened = false;
        std::string portError;
        int32_t connected = kConnectCancelled;
        ModuleInfo info;
    };
    auto out = std::make_shared<Outcome>();
    TModbusMaster* master = Master.get();
    ICaller* caller = this;
    // A port that came back is read from only: when the same module answers,
    // its pages, access code and row states stay as they are.
    std::optional<ModuleInfo> known;
    if (portReturned) known = session_->Module;
    // Unlocked pages of the module connected now, and the code that opened
    // them: kept if this connection finds the same module again.
    std::optional<UnlockedModule> unlocked;
    if (!portReturned && session_->Line() && PagesReady)
        unlocked = UnlockedModule{session_->Module, ParamAccessCode()};
    const bool started = RunOperation(
        portReturned ? QStringLiteral("正在重新识别仪表...") : QStringLiteral("正在打开串口..."),
        [request, out, master, caller, known](IOperationContext& context) {
            if (OpenModuleLine(*master, request) < 0) {
                out->portError = master->LastPortError();
                return;
            }
            out->opened = true;
            OperationAccess access(*master, context);
            if (known) {
                std::array<uint8_t, kIdentitySize> identity{};
                const int32_t firmware = tarvo::IdentifyModule(access, caller, request.address,
                                                               kModelCode, identity.data());
                if (firmware < 0) {
                    out->connected = kConnectReadError;
                    return;
                }
                if (firmware == known->firmware && identity == known->identity) {
                    out->info = *known;
                    out->connected = kConnectOk;
                    return;
                }
            }
            out->connected = ConnectModule(access, caller, request.address, context, &out->info);
        },
        [this, request, out, portReturned, unlocked] {
            if (portReturned)
                FinishReturn(request, out->opened, out->connected, out->info);
            else
                FinishConnecting(request, out->opened, out->portError, out->connected, out->info,
                                 unlocked);
        });
    // Polling resumes only for a module connected (FinishConnecting,
    // FinishReturn), not at the end of the operation.
    if (started) session_->HoldPolling(true);
    return started;
}

void TMainForm::FinishConnecting(const ModuleLine& request, bool opened,
                                 const std::string& portError, int32_t connected,
                                 const ModuleInfo& info,
                                 const std::optional<UnlockedModule>& unlocked) {
    session_->HoldPolling(false);
    PurgeMeasurementMessages();
    ShowDisconnected();
    if (!opened) {
        LogPortError(portError);
        ForgetModule();
        Messages().Error(this, PortOpenErrorText(portError));
        return;
    }
    // After the window began closing, or a cancel, nothing more is reported.
    // Polling of the earlier connection stays paused: its module is no
    // longer known.
    auto fail = [this](const QString& text) {
        ForgetModule();
        if (!Master->Aborted() && !Runner()->Cancelled()) Messages().Error(this, text);
    };
    session_->Module.firmware = info.firmware;
    session_->Module.identity = info.identity;
    // A cancel says nothing. The row tables hold eight channels and the cold
    // junctions; a count that does not fit, or none at all, is no module this
    // tool can show.
    if (connected != kConnectOk)
        return fail(QString::fromStdString(ConnectResultText(connected, info)));
    SetPolling(true);
    SetPasswordBtn->setEnabled(true);
    KeepOrDropPages(info, unlocked);
    session_->Module.channelCount = info.channelCount;
    std::copy(info.decimals.begin(), info.decimals.end(), session_->Module.decimals.begin());

    SetUpMeasurementRows(session_->Module.channelCount);

    session_->StartPolling(session_->Module.slave, uint8_t(session_->Module.channelCount + 2));

    ShowConnected(request, info);
    // After ShowConnected: the header names the line now connected.
    Recording->Connected(DescribeRecording());
    PageControl0->setCurrentIndex(0);
}

void TMainForm::KeepOrDropPages(const ModuleInfo& info,
                                const std::optional<UnlockedModule>& unlocked) {
    // Connecting resets the access code. The same module at the same
    // address (connected again, say after its rate was changed) keeps its
    // pages with the code that opened them; pages of any other module are
    // not this one's and go, with what needs them, until it is unlocked.
    const bool same = unlocked && unlocked->module.slave == info.slave &&
                      unlocked->module.identity == info.identity &&
                      unlocked->module.firmware == info.firmware &&
                      unlocked->module.channelCount == info.channelCount;
    if (same && PageControl1->count() > 0) {
        ParamSetAccessCode(unlocked->code);
        PagesReady = true;
        return;
    }
    RemovePages();
    DuplicateBtn->setEnabled(false);
    EnableConfigButtons(false);
}

int32_t TMainForm::IdentifyModule(uint8_t slaveAddress, const char* modelCode) {
    session_->Module.identity.fill(0);
    return tarvo::IdentifyModule(*Master, this, slaveAddress, modelCode, session_->Module.identity.data());
}

int32_t TMainForm::ReadChannelDecimals() {
    // An operation of its own; the result is shown by the live values.
    TModbusMaster* master = Master.get();
    ICaller* caller = this;
    const uint8_t slave = session_->Module.slave;
    const uint8_t channels = session_->Module.channelCount;
    auto decimals = std::make_shared<std::array<uint8_t, kMeasurementRowCapacity>>(session_->Module.decimals);
    auto result = std::make_shared<int32_t>(-1);
    const bool started = RunOperation(
        QStringLiteral("正在读取小数点位数..."),
        [=](IOperationContext& context) {
            OperationAccess access(*master, context);
            *result = tarvo::ReadChannelDecimals(access, caller, slave, channels, decimals->data());
        },
        [this, decimals, result] {
            if (*result >= 0) session_->Module.decimals = *decimals;
        });
    return started ? 1 : -1;
}

}  // namespace tarvo
