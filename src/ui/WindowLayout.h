#pragma once
// Where the features' controls sit in the main window: the tabs "参数设置"
// (the file buttons, the parameter pages beside the live values) and "通讯设置"
// (the line, the waveform and scan rows), the bottom bar and the connection
// strip with the busy bar.
#include <QRect>

class QLabel;
class QTabWidget;
class QWidget;

namespace tarvo {

class BusController;
class CommLogController;
class LanguageChoice;
class LineMonitorController;
class ConfigController;
class ConnectionController;
class MaintenanceController;
class MeasurementController;
class LineSession;
class PagesController;
class ScanController;
class StatusPanel;

struct WindowFeatures {
    ConnectionController* connection;
    ScanController* scan;
    CommLogController* commLog;
    PagesController* pages;
    MaintenanceController* maintenance;
    MeasurementController* measurement;
    ConfigController* config;
    LanguageChoice* language;
    LineMonitorController* lineMonitor;
    BusController* bus;
};

// What the layout makes itself, beside the features' controls.
struct WindowFrame {
    QTabWidget* PageControl0;
    QWidget* TabSheet1;
    StatusPanel* StatePanel;
    QWidget* Bar;  // the buttons, the log switch, the recording and the status
    QLabel* GraphRowLabel;
};

WindowFrame LayOutMainWindow(QWidget* window, LineSession& session, const WindowFeatures& features);
// The texts of the frame in the language in force.
void RetranslateMainWindow(QWidget* window, const WindowFrame& frame);
// The part of the window, in global coordinates, that holds no control on
// its right side whichever tab is shown: below the tab bars and the file
// buttons' row, above the button bar; the live values, the help text and
// the pages' empty right part.
QRect RightSideFreeOfControls(QWidget* window, const WindowFrame& frame);

}  // namespace tarvo
