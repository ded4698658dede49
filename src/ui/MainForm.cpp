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
#include "WindowLayout.h"
#include "modbus/ModbusMaster.h"
#include "serial/PosixSerialPort.h"
#include "session/MasterSinkRelay.h"
#include "toolkit/PropertyStore.h"
#include "toolkit/QtFileDialogs.h"
#include "toolkit/QtMessages.h"
#include "toolkit/StatusPanel.h"

namespace tarvo {
namespace {

// Above normal: a slightly lower nice value. Only permitted with the right
// to raise priority; without it the tool runs at normal priority. Threads
// created later (the polling thread) inherit the value.
void RaisePriority() {
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (errno == 0) (void)setpriority(PRIO_PROCESS, 0, std::max(current - 5, -20));
}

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
    CreateFeatures();
    const WindowFrame frame = LayOutMainWindow(
        this, *session_,
        {connection_, scan_, commLog_, pages_, maintenance_, measurement_, config_});
    PageControl0 = frame.PageControl0;
    TabSheet1 = frame.TabSheet1;
    StatePanel = frame.StatePanel;
    commLog_->BuildLogWindow();
    session_->Sinks()->SetPanel(StatePanel);
    // The link watch sees a result after the live values showed it: values
    // of a link gone quiet are greyed as they come.
    connect(session_.get(), &ModuleSession::MeasurementArrived, measurement_,
            &MeasurementController::OnMeasurementMessage);
    connect(session_.get(), &ModuleSession::MeasurementArrived, connection_,
            &ConnectionController::TakeMeasurement);
    WireConnection();
    WirePages();
    PageControl0->setCurrentIndex(1);
    RegisterSettings();
    InstallWindowBasics(this, commLog_->CommInfoFrm, [this] {
        // F5: the page in view is read from the module again, as when it is
        // brought into view.
        if (pages_->PageControl1->count() == 0) return;
        PageControl0->setCurrentWidget(TabSheet1);
        PageControl1Change();
    });
}

void TMainForm::CreateFeatures() {
    connection_ = new ConnectionController(*session_, services_, options_.enumeratePorts, this);
    commLog_ = new CommLogController(*session_, services_, this);
    scan_ = new ScanController(
        *session_, [connection = connection_] { return connection->ScanSettings(); }, this);
    pages_ = new PagesController(*session_, services_, this);
    maintenance_ = new MaintenanceController(*session_, services_, this);
    measurement_ = new MeasurementController(*session_, services_, this);
    config_ = new ConfigController(*session_, services_, this);
}

TMainForm::~TMainForm() {
    // An operation still running ends (cancelled), and the polling thread,
    // before the windows it reports to go.
    session_.reset();
}

void TMainForm::SetWindows(const MainFormWindows& windows) {
    pages_->PasswordForm = windows.PasswordForm;
    maintenance_->CaliForm = windows.CaliForm;
    maintenance_->DuplicateForm = windows.DuplicateForm;
    measurement_->GraphFrm = windows.GraphFrm;
}

MainFormWindows TMainForm::Windows() const {
    return {maintenance_->CaliForm, pages_->PasswordForm, maintenance_->DuplicateForm,
            measurement_->GraphFrm};
}

void TMainForm::FormShow() {
    PurgeMeasurementMessages();
    RaisePriority();
    connection_->_OpenCommBtn->setFocus();
    pages_->SetPasswordBtn->setEnabled(false);
    maintenance_->DuplicateBtn->setEnabled(false);
    config_->EnableConfigButtons(false);
    commLog_->ClearLog();
    connection_->ListRates();
    measurement_->SetUpGrid();
    if (!LoadSettings()) SettingsWarning();
    connection_->DefaultRateIfNone();
}

void TMainForm::FormClose() {
    session_->Shutdown();
    measurement_->EndRecording();
    QCoreApplication::processEvents();
    if (!SaveSettings()) SettingsWarning();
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

void TMainForm::WireConnection() {
    ConnectionController* c = connection_;
    connect(c, &ConnectionController::OpenRequested, commLog_,
            &CommLogController::ShowCommInfoChkClick);
    connect(c, &ConnectionController::Connecting, this, [this] {
        if (!SaveSettings()) SettingsWarning();
        // Polling of the earlier connection stays out of the way while the
        // port is reopened; what it measured belongs to that module and is
        // never shown after this. A recording describes one connection.
        PurgeMeasurementMessages();
        measurement_->EndRecording();
    });
    connect(c, &ConnectionController::Connecting, pages_, &PagesController::RememberUnlocked);
    connect(c, &ConnectionController::ModuleConnected, pages_, &PagesController::ModuleConnected);
    connect(c, &ConnectionController::ModuleConnected, measurement_,
            &MeasurementController::ModuleConnected);
    connect(c, &ConnectionController::ModuleConnected, this,
            [this] { PageControl0->setCurrentIndex(0); });
    connect(c, &ConnectionController::ModuleForgotten, pages_, &PagesController::ForgetModule);
    connect(c, &ConnectionController::ModuleForgotten, measurement_,
            &MeasurementController::ClearValues);
    connect(c, &ConnectionController::ModuleReturned, measurement_,
            &MeasurementController::ModuleReturned);
    connect(c, &ConnectionController::ModuleReturned, pages_, &PagesController::ModuleReturned);
    connect(c, &ConnectionController::LinkLost, measurement_,
            &MeasurementController::GreyLiveValues);
    connect(c, &ConnectionController::PortError, commLog_, &CommLogController::LogPortError);
    connect(scan_, &ScanController::UseRequested, c, &ConnectionController::UseScanFind);
}

void TMainForm::WirePages() {
    PagesController* p = pages_;
    MaintenanceController* m = maintenance_;
    // Copying and the files work on the parameters the code unlocked.
    auto needPages = [this](bool enabled) {
        maintenance_->DuplicateBtn->setEnabled(enabled);
        config_->EnableConfigButtons(enabled);
    };
    connect(p, &PagesController::PagesBuilt, this, [needPages] { needPages(true); });
    connect(p, &PagesController::PagesRemoved, this, [needPages] { needPages(false); });
    if (options_.calibrateParam)
        connect(p, &PagesController::CalibrationRequested, this, options_.calibrateParam);
    else
        connect(p, &PagesController::CalibrationRequested, m,
                &MaintenanceController::CalibrateParam);
    // The page in view shows what the module holds now.
    connect(m, &MaintenanceController::ModuleValuesChanged, p,
            &PagesController::PageControl1Change);
    connect(config_, &ConfigController::ModuleValuesChanged, p,
            &PagesController::PageControl1Change);
    MeasurementController* values = measurement_;
    connect(p, &PagesController::ProgressShown, values, &MeasurementController::ShowProgress);
    connect(p, &PagesController::ProgressHidden, values, &MeasurementController::HideProgress);
    connect(m, &MaintenanceController::ProgressShown, values, &MeasurementController::ShowProgress);
    connect(m, &MaintenanceController::ProgressHidden, values,
            &MeasurementController::HideProgress);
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

void TMainForm::SettingsWarning() {
    services_.messages->Warning(this, QStringLiteral("请以管理员方式运行此软件，否则无法保存设置！"));
}

}  // namespace tarvo
