#include "MainForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>

#include "ProcessPriority.h"
#include "SettingsFile.h"
#include "SettingsLocation.h"
#include "WindowBasics.h"
#include "WindowLayout.h"
#include "WindowWiring.h"
#include "modbus/ModbusMaster.h"
#include "net/LinkPort.h"
#include "session/MasterSinkRelay.h"
#include "toolkit/QtFileDialogs.h"
#include "toolkit/QtMessages.h"
#include "toolkit/StatusPanel.h"

namespace tarvo {
TMainForm::TMainForm(MainFormOptions options, QWidget* parent)
    : QWidget(parent),
      session_(std::make_unique<LineSession>(
          options.makePort ? options.makePort() : std::make_unique<LinkPort>(), nullptr, nullptr)),
      Comm1(session_->Comm1),
      Master(session_->Master),
      ReadMeasurementThread(session_->ReadMeasurementThread),
      files_(std::make_unique<FileChooser>(options.fileDialogs ? options.fileDialogs
                                                               : &DefaultFileDialogs())),
      services_{options.messages ? options.messages : &DefaultMessages(), files_.get(),
                options.clock, options.runDialog},
      settings_(std::make_unique<SettingsFile>(
          options.settingsPath.empty() ? DefaultSettingsPath() : options.settingsPath)),
      options_(std::move(options)) {
    setObjectName(QStringLiteral("MainForm"));
    CreateFeatures();
    frame_ = LayOutMainWindow(this, *session_, f_);
    PageControl0 = frame_.PageControl0;
    TabSheet1 = frame_.TabSheet1;
    StatePanel = frame_.StatePanel;
    f_.commLog->BuildLogWindow();
    session_->Sinks()->SetPanel(StatePanel);
    // The link watch sees a result after the live values showed it: values
    // of a link gone quiet are greyed as they come.
    connect(session_.get(), &LineSession::MeasurementArrived, f_.measurement,
            &MeasurementController::OnMeasurementMessage);
    connect(session_.get(), &LineSession::MeasurementArrived, f_.connection,
            &ConnectionController::TakeMeasurement);
    WiringHooks hooks;
    hooks.connecting = [this] {
        if (!SaveSettings()) SettingsWarning();
        // Polling of the earlier connection stays out of the way while the
        // port is reopened; what it measured belongs to that module and is
        // never shown after this.
        PurgeMeasurementMessages();
    };
    hooks.connected = [this] { PageControl0->setCurrentIndex(0); };
    hooks.calibrateParam = options_.calibrateParam;
    WireFeatures(this, f_, hooks);
    PageControl0->setCurrentIndex(1);
    RegisterSettings();
    InstallWindowBasics(
        this, f_.commLog->CommInfoFrm, [this] { return RightSideFreeOfControls(this, frame_); },
        [this] {
            // F5: the page in view is read from the module again, as when it is
            // brought into view.
            if (f_.pages->PageControl1->count() == 0) return;
            PageControl0->setCurrentWidget(TabSheet1);
            PageControl1Change();
        });
}

void TMainForm::CreateFeatures() {
    f_.connection = new ConnectionController(*session_, services_, options_.enumeratePorts, this);
    f_.commLog = new CommLogController(*session_, services_, this);
    f_.scan = new ScanController(
        *session_, [connection = f_.connection] { return connection->ScanSettings(); }, this);
    f_.pages = new PagesController(*session_, services_, this);
    f_.maintenance = new MaintenanceController(*session_, services_, this);
    f_.measurement = new MeasurementController(*session_, services_, this);
    f_.config = new ConfigController(*session_, services_, this);
    f_.language = new LanguageChoice(this);
    // The monitor and the bus sweep take the whole line: the address of the
    // settings is no concern of theirs.
    auto readLine = [this] {
        uint8_t address = 0;
        return f_.connection->ReadLine(*services_.messages, this, &address);
    };
    f_.lineMonitor = new LineMonitorController(*session_, services_, readLine, this);
    f_.bus = new BusController(*session_, services_, readLine, this);
}

TMainForm::~TMainForm() {
    // An operation still running ends (cancelled), and the polling thread,
    // before the windows it reports to go.
    session_.reset();
}

void TMainForm::SetWindows(const MainFormWindows& windows) {
    f_.pages->PasswordForm = windows.PasswordForm;
    f_.maintenance->CaliForm = windows.CaliForm;
    f_.maintenance->DuplicateForm = windows.DuplicateForm;
    f_.measurement->GraphFrm = windows.GraphFrm;
}

MainFormWindows TMainForm::Windows() const {
    return {f_.maintenance->CaliForm, f_.pages->PasswordForm, f_.maintenance->DuplicateForm,
            f_.measurement->GraphFrm};
}

void TMainForm::FormShow() {
    PurgeMeasurementMessages();
    RaisePriority();
    f_.connection->_OpenCommBtn->setFocus();
    f_.pages->SetPasswordBtn->setEnabled(false);
    f_.maintenance->DuplicateBtn->setEnabled(false);
    f_.config->EnableConfigButtons(false);
    f_.commLog->ClearLog();
    f_.connection->ListRates();
    f_.measurement->SetUpGrid();
    if (!LoadSettings()) SettingsWarning();
    f_.connection->DefaultRateIfNone();
}

void TMainForm::FormClose() {
    session_->Shutdown();
    f_.measurement->EndRecording();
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

void TMainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    RetranslateMainWindow(this, frame_);
    RetranslateFeatures(f_);
}

void TMainForm::RegisterSettings() {
    // The keys in the order the file always had: the line, the log's
    // switch, the port; then the language and the dialogs' folders, added
    // later.
    f_.connection->RegisterLineSettings(settings_->Store());
    f_.commLog->RegisterSettings(settings_->Store());
    f_.connection->RegisterPortSetting(settings_->Store());
    f_.language->RegisterSetting(settings_->Store());
    files_->RegisterSettings(settings_->Store());
}

bool TMainForm::LoadSettings() {
    return settings_->Load();
}
bool TMainForm::SaveSettings() {
    return settings_->Save();
}
const std::string& TMainForm::SettingsPath() const {
    return settings_->Path();
}

void TMainForm::SettingsWarning() {
    services_.messages->Warning(this, tr("请以管理员方式运行此软件，否则无法保存设置！"));
}

}  // namespace tarvo
