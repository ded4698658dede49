#include "MainForm.h"

#include <sys/resource.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "SettingsLocation.h"
#include "WindowBasics.h"
#include "modbus/ModbusMaster.h"
#include "serial/PosixSerialPort.h"
#include "session/MasterSinkRelay.h"
#include "toolkit/PropertyStore.h"
#include "toolkit/QtFileDialogs.h"
#include "toolkit/QtMessages.h"
#include "toolkit/StatusPanel.h"

namespace tarvo {
namespace {

const char kSettingsWarning[] = "请以管理员方式运行此软件，否则无法保存设置！";

}  // namespace

TMainForm::TMainForm(MainFormOptions options, QWidget* parent)
    : QWidget(parent),
      session_(std::make_unique<ModuleSession>(
          options.makePort ? options.makePort() : std::make_unique<PosixSerialPort>(), nullptr,
          nullptr)),
      Comm1(session_->Comm1),
      Master(session_->Master),
      PollIdleEvent(session_->PollIdleEvent),
      MeasurementSink(session_->MeasurementSink),
      ReadMeasurementThread(session_->ReadMeasurementThread),
      PollSettings(session_->PollSettings),
      services_{options.messages ? options.messages : &DefaultMessages(),
                options.fileDialogs ? options.fileDialogs : &DefaultFileDialogs(), options.clock,
                options.runDialog},
      settingsPath_(options.settingsPath.empty() ? DefaultSettingsPath() : options.settingsPath),
      options_(std::move(options)) {
    setObjectName(QStringLiteral("MainForm"));
    connection_ = new ConnectionController(*session_, services_, options_.enumeratePorts, this);
    commLog_ = new CommLogController(*session_, services_, this);
    scan_ = new ScanController(
        *session_, [connection = connection_] { return connection->ScanSettings(); }, this);
    measurement_ = new MeasurementController(*session_, services_, this);
    config_ = new ConfigController(*session_, services_, this);
    BuildControls();

    commLog_->BuildLogWindow();

    session_->Sinks()->SetPanel(StatePanel);
    connect(session_.get(), &ModuleSession::MeasurementArrived, measurement_,
            &MeasurementController::OnMeasurementMessage);
    // The link watch sees a result after the live values showed it: values
    // of a link gone quiet are greyed as they come.
    connect(session_.get(), &ModuleSession::MeasurementArrived, connection_,
            &ConnectionController::TakeMeasurement);
    WireConnection();
    SetUpOperations();
    connect(config_, &ConfigController::ModuleValuesChanged, this, &TMainForm::PageControl1Change);

    PageControl0->setCurrentIndex(1);
    RegisterSettings();
    InstallWindowBasics(this, commLog_->CommInfoFrm, [this] {
        // F5: the page in view is read from the module again, as when it is
        // brought into view.
        if (PageControl1->count() == 0) return;
        PageControl0->setCurrentWidget(TabSheet1);
        PageControl1Change();
    });
}

TMainForm::~TMainForm() {
    // An operation still running ends (cancelled), and the polling thread,
    // before the windows it reports to go.
    session_.reset();
}

void TMainForm::SetWindows(const MainFormWindows& windows) {
    windows_ = windows;
    measurement_->GraphFrm = windows.GraphFrm;
}

void TMainForm::FormShow() {
    PurgeMeasurementMessages();
    RaisePriority();
    connection_->_OpenCommBtn->setFocus();
    SetPasswordBtn->setEnabled(false);
    DuplicateBtn->setEnabled(false);
    config_->EnableConfigButtons(false);
    commLog_->ClearLog();

    connection_->ListRates();
    measurement_->SetUpGrid();

    if (!LoadSettings()) services_.messages->Warning(this, QString::fromUtf8(kSettingsWarning));
    connection_->DefaultRateIfNone();
}

void TMainForm::FormClose() {
    session_->Shutdown();
    measurement_->EndRecording();
    QCoreApplication::processEvents();
    if (!SaveSettings()) services_.messages->Warning(this, QString::fromUtf8(kSettingsWarning));
    PurgeMeasurementMessages();
    // An orderly end of the polling thread, so the process never waits on it.
    if (ReadMeasurementThread) ReadMeasurementThread->Terminate();
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TMainForm::RaisePriority() {
    // Above normal: a slightly lower nice value. Only permitted with the right
    // to raise priority; without it the tool runs at normal priority. Threads
    // created later (the polling thread) inherit the value.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (errno == 0) (void)setpriority(PRIO_PROCESS, 0, std::max(current - 5, -20));
}

void TMainForm::RegisterSettings() {
    settingsStore_ = std::make_unique<PropertyStore>("-1");
    auto& s = *settingsStore_;
    // The keys in the order the file always had: the line, the log's
    // switch, the port.
    connection_->RegisterLineSettings(s);
    commLog_->RegisterSettings(s);
    connection_->RegisterPortSetting(s);
}

void TMainForm::WireConnection() {
    ConnectionController* c = connection_;
    connect(c, &ConnectionController::OpenRequested, commLog_,
            &CommLogController::ShowCommInfoChkClick);
    connect(c, &ConnectionController::Connecting, this, [this] {
        if (!SaveSettings()) Messages().Warning(this, QString::fromUtf8(kSettingsWarning));
        // Polling of the earlier connection stays out of the way while the
        // port is reopened; what it measured belongs to that module and is
        // never shown after this. A recording describes one connection.
        PurgeMeasurementMessages();
        measurement_->EndRecording();
        RememberUnlocked();
    });
    connect(c, &ConnectionController::ModuleConnected, this, &TMainForm::ModuleConnected);
    connect(c, &ConnectionController::ModuleForgotten, this, &TMainForm::ForgetModule);
    connect(c, &ConnectionController::ModuleForgotten, measurement_,
            &MeasurementController::ClearValues);
    connect(c, &ConnectionController::ModuleReturned, this, &TMainForm::ModuleReturned);
    connect(c, &ConnectionController::LinkLost, measurement_,
            &MeasurementController::GreyLiveValues);
    connect(c, &ConnectionController::PortError, commLog_, &CommLogController::LogPortError);
    connect(scan_, &ScanController::UseRequested, c, &ConnectionController::UseScanFind);
}

void TMainForm::ModuleConnected() {
    SetPasswordBtn->setEnabled(true);
    KeepOrDropPages();
    measurement_->ModuleConnected();
    PageControl0->setCurrentIndex(0);
}

void TMainForm::ModuleReturned(bool sameModule) {
    measurement_->ModuleReturned(sameModule);
    if (sameModule) return;
    // Another module, or other firmware: its pages and access level are not
    // these; the connection reset the access code, so it is asked again.
    RemovePages();
    DuplicateBtn->setEnabled(false);
    config_->EnableConfigButtons(false);
    SetPasswordBtnClick();
}

void TMainForm::_OpenCommBtnClick() {
    connection_->_OpenCommBtnClick();
}

int32_t TMainForm::IdentifyModule(uint8_t slaveAddress, const char* modelCode) {
    return connection_->IdentifyModule(slaveAddress, modelCode);
}

void TMainForm::ScanBtnClick() {
    scan_->ScanBtnClick();
}

void TMainForm::UseScanFind(const ScanFind& find) {
    connection_->UseScanFind(find);
}

bool TMainForm::LoadSettings() {
    std::string error;
    if (settingsStore_->Load(settingsPath_, &error)) return true;
    std::fprintf(stderr, "tarvo-max: settings not loaded: %s\n", error.c_str());
    return false;
}

bool TMainForm::SaveSettings() {
    std::error_code ec;
    const auto folder = std::filesystem::path(settingsPath_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::string error;
    if (settingsStore_->Save(settingsPath_, &error)) return true;
    std::fprintf(stderr, "tarvo-max: settings not saved: %s\n", error.c_str());
    return false;
}

void TMainForm::ShowCommInfoChkClick() {
    commLog_->ShowCommInfoChkClick();
}

void TMainForm::LogPortError(const std::string& reason) {
    commLog_->LogPortError(reason);
}

}  // namespace tarvo
