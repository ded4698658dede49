#pragma once
// What the process hands the main window, and the windows it shows beside
// it. Everything has a working default; tests replace the dialogs, the
// settings file and the port.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/PortChooser.h"

class QDialog;

namespace tarvo {

class IFileDialogs;
class IMessages;
class ISerialPort;
class TCaliForm;
class TDuplicateForm;
class TGraphFrm;
class TPasswordForm;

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

}  // namespace tarvo
