#pragma once
// TMainForm: the main window, a shell over the features. It creates the one
// module session and one controller per feature, has them laid out
// (WindowLayout) and wired (WindowWiring), and keeps the settings file. The
// published handlers forward to the features; the master, Comm1 and the
// polling thread are the session's.
#include <QWidget>
#include <memory>
#include <string>

#include "LanguageChoice.h"
#include "MainFormOptions.h"
#include "WindowLayout.h"
#include "bus/BusController.h"
#include "commlog/CommLogController.h"
#include "config/ConfigController.h"
#include "connection/ConnectionController.h"
#include "linemonitor/LineMonitorController.h"
#include "maintenance/MaintenanceController.h"
#include "measurement/MeasurementController.h"
#include "pages/PagesController.h"
#include "scan/ScanController.h"
#include "session/FileChooser.h"
#include "session/LineSession.h"
#include "session/WindowServices.h"

class QTabWidget;

namespace tarvo {

class SettingsFile;
class StatusPanel;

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
    void PageControl1Change() { f_.pages->PageControl1Change(); }
    void ParamGridButtonClick(ParamGrid* grid, int col, int row) {
        f_.pages->ParamGridButtonClick(grid, col, row);
    }
    void CalibrateParam(uint16_t address, uint16_t adAddress, const QString& pointName,
                        const QString& captionText, uint8_t decimals) {
        f_.maintenance->CalibrateParam(address, adAddress, pointName, captionText, decimals);
    }
    void ShowCommInfoChkClick() { f_.commLog->ShowCommInfoChkClick(); }
    void GraphBtnClick() { f_.measurement->GraphBtnClick(); }
    void SetUpMeasurementRows(uint8_t count) { f_.measurement->SetUpMeasurementRows(count); }
    void OnMeasurementMessage(const MeasurementMessage& m) {
        f_.measurement->OnMeasurementMessage(m);
    }

    // Module work off the window's thread: the session's operations.
    bool Busy() const { return session_->Busy(); }
    OperationRunner* Runner() const { return session_->Runner(); }
    // Waits (processing events) until no operation runs; for closing and tests.
    bool WaitIdle(int timeoutMs = 30000) { return session_->WaitIdle(timeoutMs); }
    bool Filling() const { return f_.pages->Filling(); }
    void SetPolling(bool resume) { session_->SetPolling(resume); }
    void PurgeMeasurementMessages() { session_->PurgeMeasurementMessages(); }

    // Settings file.
    bool LoadSettings();
    bool SaveSettings();
    const std::string& SettingsPath() const;

    IMessages& Messages() const { return *services_.messages; }
    // The file dialogs the window's own use, for the windows made beside it.
    FileChooser& Files() const { return *services_.files; }

    // The connection to the module (port, master, operations, polling, the
    // module and line connected), and the features.
    LineSession& Session() const { return *session_; }
    ConnectionController& Connection() const { return *f_.connection; }
    ScanController& Scan() const { return *f_.scan; }
    CommLogController& CommLog() const { return *f_.commLog; }
    PagesController& Pages() const { return *f_.pages; }
    MaintenanceController& Maintenance() const { return *f_.maintenance; }
    MeasurementController& Measurement() const { return *f_.measurement; }
    ConfigController& Config() const { return *f_.config; }
    LanguageChoice& LanguageSetting() const { return *f_.language; }
    LineMonitorController& LineMonitor() const { return *f_.lineMonitor; }
    BusController& Bus() const { return *f_.bus; }

  private:
    std::unique_ptr<LineSession> session_;

  public:
    // Shared with the other windows for the whole run: the session's own.
    std::unique_ptr<ISerialPort>& Comm1;
    std::unique_ptr<TModbusMaster>& Master;
    std::unique_ptr<TReadMeasurementThread>& ReadMeasurementThread;

    // Controls of the window's frame, named as the objects are.
    QTabWidget* PageControl0;
    QWidget* TabSheet1;
    StatusPanel* StatePanel;

  protected:
    void showEvent(QShowEvent* event) override;
    // QEvent::LanguageChange: every feature's texts redrawn; the port,
    // polling and the pages' values are left as they are.
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateFeatures();
    void RegisterSettings();
    void SettingsWarning();

    // The file dialogs by kind, with the folders last used for each.
    std::unique_ptr<FileChooser> files_;
    WindowServices services_;
    std::unique_ptr<SettingsFile> settings_;
    MainFormOptions options_;
    bool shown_ = false;
    WindowFeatures f_;
    WindowFrame frame_{};
};

}  // namespace tarvo
