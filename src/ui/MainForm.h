#pragma once
// TMainForm: the main window. It creates the session and the features'
// controllers, lays out their controls and wires what one feature does to
// what the others do about it; the features not yet in controllers of their
// own (pages, maintenance) it still holds itself.
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commlog/CommLogController.h"
#include "config/ConfigController.h"
#include "connection/ConnectionController.h"
#include "measurement/MeasurementController.h"
#include "measurement/PollIdleEvent.h"
#include "measurement/ReadMeasurementThread.h"
#include "modbus/MasterSinks.h"
#include "module/ModuleConnection.h"
#include "module/ModuleScan.h"
#include "module/OperationContext.h"
#include "module/ParamStatus.h"
#include "scan/ScanController.h"
#include "session/MeasurementPoster.h"
#include "session/ModuleSession.h"
#include "session/WindowServices.h"
#include "toolkit/ParamGrid.h"
#include "toolkit/PortChooser.h"

class QDialog;
class QPushButton;
class QTabWidget;

namespace tarvo {

class IFileDialogs;
class IMessages;
class ISerialPort;
class MasterSinkRelay;
class OperationBar;
class OperationControls;
class OperationRunner;
class PropertyStore;
class StatusPanel;
class TCaliForm;
class TDuplicateForm;
class TGraphFrm;
class TModbusMaster;
class TPasswordForm;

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
    // Local time for the proposed log file name; empty: the system clock.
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

class TMainForm : public QWidget, public ICaller {
    Q_OBJECT
  public:
    explicit TMainForm(MainFormOptions options = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    void SetWindows(const MainFormWindows& windows);
    const MainFormWindows& Windows() const { return windows_; }

    // Published handlers.
    void FormShow();
    void FormClose();
    void SetPasswordBtnClick();
    void PageControl1Change();
    void _OpenCommBtnClick();
    int32_t IdentifyModule(uint8_t slaveAddress, const char* modelCode);
    void DuplicateBtnClick();
    // Configuration files and the report.
    void SaveConfigBtnClick() { config_->SaveConfigBtnClick(); }
    void CompareConfigBtnClick() { config_->CompareConfigBtnClick(); }
    void RestoreConfigBtnClick() { config_->RestoreConfigBtnClick(); }
    void ReportBtnClick() { config_->ReportBtnClick(); }
    void ShowCommInfoChkClick();
    void GraphBtnClick() { measurement_->GraphBtnClick(); }
    // Finding the module: "搜索仪表", and "使用" on a row.
    void ScanBtnClick();
    void UseScanFind(const ScanFind& find);

    // Operations of connecting, the parameter pages and calibration.
    // After a failed connection: no pages, no channels, no unlock or copy.
    void ForgetModule();
    // Reads the page of `grid` as one operation; `then` runs after it unless
    // it was cancelled. While another page's fill runs, that fill is
    // cancelled and this one starts when it has ended.
    void FillParamPage(QWidget* grid, std::function<void()> then = {});
    void CalibrateParam(uint16_t address, uint16_t adAddress, const QString& pointName,
                        const QString& captionText, uint8_t decimals);
    uint8_t CountParamRows(uint8_t group);
    int32_t QueryParamStatus(uint16_t address, int32_t* status);
    int32_t ReadChannelDecimals();
    int32_t IsCaliParam(uint16_t address, uint16_t* adAddress, char* label, uint8_t capacity,
                        uint8_t* decimals);
    // Events of the parameter grids.
    void ParamGridGetEditorType(ParamGrid* grid, int col, int row, ParamGrid::EditorKind* editor);
    void ParamGridGetFloatFormat(ParamGrid* grid, int col, int row, bool isNumber, QString* format);
    void ParamGridGetEditorProp(ParamGrid* grid, int col, int row, QStringList* list);
    void ParamGridButtonClick(ParamGrid* grid, int col, int row);
    // Shows a modal dialog through the hook of the options.
    int RunDialog(QDialog* dialog);

    // Module work off the window's thread (see OperationRunner.h). Every
    // operation that talks to the module goes through RunOperation:
    //   form->RunOperation(QStringLiteral("正在保存配置..."),
    //       [=](IOperationContext& context) { /* src/module work on *form->Master */ },
    //       [=] { /* window's thread: show the result, message boxes */ });
    // It pauses polling (waiting for the cycle under way) on the worker
    // before `work` and resumes it on the window's thread before `finished`.
    // Inside `work`, give the module code OperationAccess(*Master, context)
    // so nothing more is sent once the user pressed "取消". False (and
    // nothing runs) while another operation runs.
    bool RunOperation(const QString& title, std::function<void(IOperationContext&)> work,
                      std::function<void()> finished = {});
    // A control that starts an operation or touches the connection: it is
    // disabled while any operation runs and gets its own state back after.
    void AddOperationControl(QWidget* control);
    bool Busy() const;
    OperationRunner* Runner() const;
    // Waits (processing events) until no operation runs; for closing and tests.
    bool WaitIdle(int timeoutMs = 30000);
    // True while a page is being read from the module.
    bool Filling() const { return fillRunning_; }

    // Measurement display.
    void SetUpMeasurementRows(uint8_t count) { measurement_->SetUpMeasurementRows(count); }
    void OnMeasurementMessage(const MeasurementMessage& m) {
        measurement_->OnMeasurementMessage(m);
    }
    void SetPolling(bool resume);
    void PurgeMeasurementMessages();

    // Settings file.
    bool LoadSettings();
    bool SaveSettings();
    const std::string& SettingsPath() const { return settingsPath_; }
    // The operating system's reason why a port could not be opened, in red in
    // the communication log.
    void LogPortError(const std::string& reason);

    IMessages& Messages() const { return *services_.messages; }
    // Messages, file dialogs, clock and modal dialogs (the options' or the defaults).
    const WindowServices& Services() const { return services_; }

    // The connection to the module (port, master, operations, polling, the
    // module and line connected); the shared objects below are its own.
    ModuleSession& Session() const { return *session_; }
    // The settings page, "打开串口" and the connection strip.
    ConnectionController& Connection() const { return *connection_; }
    // "搜索仪表" and the list of modules found.
    ScanController& Scan() const { return *scan_; }
    // The communication log and "显示通讯信息".
    CommLogController& CommLog() const { return *commLog_; }
    // The live values, the recording and the trend.
    MeasurementController& Measurement() const { return *measurement_; }
    // Configuration files and the report.
    ConfigController& Config() const { return *config_; }

  private:
    std::unique_ptr<ModuleSession> session_;

  public:
    std::unique_ptr<ISerialPort>& Comm1;
    std::unique_ptr<TModbusMaster>& Master;
    tarvo::PollIdleEvent& PollIdleEvent;
    std::unique_ptr<MeasurementPoster>& MeasurementSink;
    std::unique_ptr<TReadMeasurementThread>& ReadMeasurementThread;
    tarvo::PollSettings& PollSettings;
    bool PagesReady = false;

    // Controls, named as the objects are (objectName).
    QPushButton* SetPasswordBtn;
    QPushButton* DuplicateBtn;
    StatusPanel* StatePanel;
    QTabWidget* PageControl0;
    QWidget* TabSheet1;
    QTabWidget* PageControl1;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    QWidget* BuildBottomBar();
    QWidget* BuildParamsPage();
    void RegisterSettings();
    // What the other features do when the connection changes.
    void WireConnection();
    void ModuleConnected();
    void ModuleReturned(bool sameModule);
    void RaisePriority();
    void SetUpOperations();

    WindowServices services_;
    ConnectionController* connection_;
    ScanController* scan_;
    CommLogController* commLog_;
    MeasurementController* measurement_;
    ConfigController* config_;
    std::string settingsPath_;
    MainFormOptions options_;
    MainFormWindows windows_;
    std::unique_ptr<PropertyStore> settingsStore_;
    bool shown_ = false;
    // Unlocked pages of the module connected when "打开串口" was accepted, and
    // the code that opened them: kept if that connection finds the same
    // module again (MainFormPages.cpp).
    struct UnlockedModule {
        ModuleInfo module;
        int32_t code = 0;
    };
    void RememberUnlocked();
    void KeepOrDropPages();
    std::optional<UnlockedModule> unlocked_;
    // A page fill draws each row as the worker hands it over.
    class GridFillSink;
    void LayOutFillGrid(ParamGrid* grid, uint8_t rowCount);
    void PlaceFillRows(ParamGrid* grid, const std::vector<ShownRow>& rows);
    void PlaceFillValue(ParamGrid* grid, int index, const ShownRow& row, float value);
    void AttachGridHandlers(ParamGrid* grid);
    void RemovePages();
    // A calibration point in progress (see MainFormMaintenance.cpp).
    class CleanupAccess;
    class RunnerCancel;
    struct CaliRun;
    void CalibrationBegun(const std::shared_ptr<CaliRun>& run, TCaliForm* form);
    void ReleasePolling();
    bool fillRunning_ = false;
    QPointer<ParamGrid> pendingFill_;
    OperationBar* operationBar_ = nullptr;
};

}  // namespace tarvo
