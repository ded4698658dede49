#pragma once
// TMainForm: the main window, a shell over the features. It creates the one
// module session and one controller per feature, has their controls laid out
// (WindowLayout), wires what one feature does to what the others do about it,
// and keeps the settings file. The published handlers forward to the feature
// that does the work; the master, Comm1 and the polling thread are the
// session's.
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "commlog/CommLogController.h"
#include "config/ConfigController.h"
#include "connection/ConnectionController.h"
#include "maintenance/MaintenanceController.h"
#include "measurement/MeasurementController.h"
#include "pages/PagesController.h"
#include "scan/ScanController.h"
#include "session/ModuleSession.h"
#include "session/WindowServices.h"

class QTabWidget;

namespace tarvo {

class PropertyStore;
class StatusPanel;
class TGraphFrm;

// What the process hands the main window; everything has a working default,
// tests replace the dialogs, the settings file and the port.
struct MainFormOptions {
    IMessages* messages = nullptr;
    IFileDialogs* fileDialogs = nullptr;
    // Empty: the default location (see SettingsLocation.h).
    std::string settingsPath;
    // Creates the serial port the master talks through (Comm1).
    std::function<std::unique_ptr<ISerialPort>()> makePort;
    // Lists the ports present; empty: the system's list.
    PortChooser::Enumerator enumeratePorts;
    // Local time for proposed file names; empty: the system clock.
    std::function<QDateTime()> clock;
    // Shows a dialog modally and gives its result; empty: QDialog::exec.
    // Tests answer the dialog here instead of blocking on it.
    std::function<int(QDialog*)> runDialog;
    // Hands a calibration point over to the calibration procedure; empty:
    // CalibrateParam.
    std::function<void(uint16_t address, uint16_t adAddress, const QString& pointName,
                       const QString& captionText, uint8_t decimals)>
        calibrateParam;
};

// The windows created at start-up after the main window.
struct MainFormWindows {
    TCaliForm* CaliForm = nullptr;
    TPasswordForm* PasswordForm = nullptr;
    TDuplicateForm* DuplicateForm = nullptr;
    TGraphFrm* GraphFrm = nullptr;
};

class TMainForm : public QWidget {
    Q_OBJECT
  public:
    explicit TMainForm(MainFormOptions options = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Hands each window to the feature that shows it.
    void SetWindows(const MainFormWindows& windows);
    MainFormWindows Windows() const;

    // Published handlers.
    void FormShow();
    void FormClose();
    void _OpenCommBtnClick() { connection_->_OpenCommBtnClick(); }
    void SetPasswordBtnClick() { pages_->SetPasswordBtnClick(); }
    void PageControl1Change() { pages_->PageControl1Change(); }
    void FillParamPage(QWidget* grid, std::function<void()> then = {}) {
        pages_->FillParamPage(grid, std::move(then));
    }
    void ParamGridButtonClick(ParamGrid* grid, int col, int row) {
        pages_->ParamGridButtonClick(grid, col, row);
    }
    void DuplicateBtnClick() { maintenance_->DuplicateBtnClick(); }
    void CalibrateParam(uint16_t address, uint16_t adAddress, const QString& pointName,
                        const QString& captionText, uint8_t decimals) {
        maintenance_->CalibrateParam(address, adAddress, pointName, captionText, decimals);
    }
    void SaveConfigBtnClick() { config_->SaveConfigBtnClick(); }
    void CompareConfigBtnClick() { config_->CompareConfigBtnClick(); }
    void RestoreConfigBtnClick() { config_->RestoreConfigBtnClick(); }
    void ReportBtnClick() { config_->ReportBtnClick(); }
    void ShowCommInfoChkClick() { commLog_->ShowCommInfoChkClick(); }
    void GraphBtnClick() { measurement_->GraphBtnClick(); }
    void ScanBtnClick() { scan_->ScanBtnClick(); }
    void UseScanFind(const ScanFind& find) { connection_->UseScanFind(find); }
    void SetUpMeasurementRows(uint8_t count) { measurement_->SetUpMeasurementRows(count); }
    void OnMeasurementMessage(const MeasurementMessage& m) {
        measurement_->OnMeasurementMessage(m);
    }

    // Module work off the window's thread: the session's operations.
    bool RunOperation(const QString& title, std::function<void(IOperationContext&)> work,
                      std::function<void()> finished = {}) {
        return session_->RunOperation(title, std::move(work), std::move(finished));
    }
    bool Busy() const { return session_->Busy(); }
    OperationRunner* Runner() const { return session_->Runner(); }
    // Waits (processing events) until no operation runs; for closing and tests.
    bool WaitIdle(int timeoutMs = 30000) { return session_->WaitIdle(timeoutMs); }
    bool Filling() const { return pages_->Filling(); }
    void SetPolling(bool resume) { session_->SetPolling(resume); }
    void PurgeMeasurementMessages() { session_->PurgeMeasurementMessages(); }

    // Settings file.
    bool LoadSettings();
    bool SaveSettings();
    const std::string& SettingsPath() const { return settingsPath_; }

    IMessages& Messages() const { return *services_.messages; }
    const WindowServices& Services() const { return services_; }

    // The connection to the module (port, master, operations, polling, the
    // module and line connected), and the features.
    ModuleSession& Session() const { return *session_; }
    ConnectionController& Connection() const { return *connection_; }
    ScanController& Scan() const { return *scan_; }
    CommLogController& CommLog() const { return *commLog_; }
    PagesController& Pages() const { return *pages_; }
    MaintenanceController& Maintenance() const { return *maintenance_; }
    MeasurementController& Measurement() const { return *measurement_; }
    ConfigController& Config() const { return *config_; }

  private:
    std::unique_ptr<ModuleSession> session_;

  public:
    // Shared with the other windows for the whole run: the session's own.
    std::unique_ptr<ISerialPort>& Comm1;
    std::unique_ptr<TModbusMaster>& Master;
    tarvo::PollIdleEvent& PollIdleEvent;
    std::unique_ptr<MeasurementPoster>& MeasurementSink;
    std::unique_ptr<TReadMeasurementThread>& ReadMeasurementThread;
    tarvo::PollSettings& PollSettings;

    // Controls of the window's frame, named as the objects are.
    QTabWidget* PageControl0;
    QWidget* TabSheet1;
    StatusPanel* StatePanel;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateFeatures();
    void RegisterSettings();
    // What the other features do when the connection or the pages change.
    void WireConnection();
    void WirePages();
    void SettingsWarning();

    WindowServices services_;
    std::string settingsPath_;
    MainFormOptions options_;
    TGraphFrm* graphFrm_ = nullptr;
    std::unique_ptr<PropertyStore> settingsStore_;
    bool shown_ = false;
    ConnectionController* connection_;
    ScanController* scan_;
    CommLogController* commLog_;
    PagesController* pages_;
    MaintenanceController* maintenance_;
    MeasurementController* measurement_;
    ConfigController* config_;
};

}  // namespace tarvo
