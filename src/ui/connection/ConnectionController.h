#pragma once
// ConnectionController: connecting to the module and showing the connection.
// It owns the settings page (SettingsPage) and its keys of the settings
// file, "打开串口", connecting and identifying the module on the session,
// the connection strip ("未连接", the module and its line, "通讯中断",
// "端口已断开") and identifying the module again when its port comes back.
// What other features do about it follows its signals, wired by the window.
#include <QObject>
#include <optional>
#include <string>

#include "SettingsPage.h"
#include "module/ModuleScan.h"
#include "session/WindowServices.h"

class QLabel;
class QPushButton;
class QStatusBar;
class QWidget;

namespace tarvo {

class ConnectionWatch;
class LineSession;
class PropertyStore;
struct BusModule;
struct ConnectOutcome;
struct MeasurementMessage;

class ConnectionController : public QObject, public SettingsPage {
    Q_OBJECT
  public:
    // Builds the settings page's fields (see SettingsPage for the rest of
    // the page). Dialogs and message boxes open over `window`.
    ConnectionController(LineSession& session, WindowServices services,
                         PortChooser::Enumerator enumeratePorts, QWidget* window);

    // "打开串口", a child of `bar`, created where the bar's keyboard order
    // wants it.
    QPushButton* BuildOpenButton(QWidget* bar);
    // The strip showing the connection, a child of the window, to be placed
    // by it; the watch of the port and the link starts with it.
    QStatusBar* BuildStrip();
    // The settings page's keys: the line's, then (after those of others)
    // the port's, in the order the settings file always had them.
    void RegisterLineSettings(PropertyStore& store);
    void RegisterPortSetting(PropertyStore& store);

    // "打开串口": the settings checked and saved, the port opened on the
    // line, the module identified; polling starts when it was.
    void _OpenCommBtnClick();
    // "使用" on a module a scan found: its line and address into the fields,
    // then connected as "打开串口" does.
    void UseScanFind(const ScanFind& find);
    // The port (its list read again), address and delay of the page, for a
    // scan.
    ScanOptions ScanSettings();
    // A polling result, after the live values showed it.
    void TakeMeasurement(const MeasurementMessage& message);
    // The master lets go of the port for a line monitor: polling paused,
    // the port closed, the module forgotten ("打开串口" connects again).
    void ReleasePort();
    // A sweep of the bus takes the line: as before a connection, and the
    // module connected before is let go.
    void TakeLineForSweep();
    // The sweep found modules on `line`: the session's line, watched, and
    // named in the strip with the count of modules.
    void ShowBusLine(const BusLine& line);
    // A module the sweep found made the one in view, as connecting to it
    // would make it (the pages, the live values and the files take it).
    void OpenBusModule(const BusModule& module);
    // The page, the button and the strip in the language in force; the
    // choices on the page and the connection stay as they are.
    void RetranslateUi();

    // Controls, named as the objects are (objectName); the page's are
    // SettingsPage's.
    QPushButton* _OpenCommBtn = nullptr;
    QLabel* ConnectionLabel = nullptr;

  signals:
    // "打开串口" pressed while no operation runs, before its settings are
    // checked.
    void OpenRequested();
    // The settings were accepted; the port is reopened next.
    void Connecting();
    // A module identified: the session's module and line set, polling runs.
    void ModuleConnected();
    // A connection failed: nothing may reach whatever answers now.
    void ModuleForgotten();
    // The port came back and the module was identified again.
    void ModuleReturned(bool sameModule);
    // Whether the live values are of a link gone quiet or a port gone.
    void LinkLost(bool lost);
    // The system's reason why the port could not be opened.
    void PortError(const std::string& reason);

  private:
    bool StartConnecting(const BusLine& line, uint8_t address, bool portReturned);
    // The port of a bus with no module in view is back: the line opened
    // again, the bus polled as before.
    void ReopenBusLine(const BusLine& line);
    void Forget();
    void FinishConnecting(const BusLine& line, const ConnectOutcome& out);
    void FinishReturn(const BusLine& line, const ConnectOutcome& out);
    // An attempt to connect to a gateway again failed: the watch backs off,
    // and the log says why when the reason is new.
    void TellFailedAttempt(const BusLine& line, const ConnectOutcome& out);
    QString ConnectFailureText(const BusLine& line, const ConnectOutcome& out) const;
    void ShowConnected(const BusLine& line, const ModuleInfo& info);
    void ShowDisconnected();
    void ShowLinkState();
    void DrawStrip();

    LineSession& session_;
    WindowServices services_;
    QWidget* window_;
    ConnectionWatch* watch_;
    std::string lastAttemptFailure_;  // said in the log already
};

}  // namespace tarvo
