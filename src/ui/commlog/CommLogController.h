#pragma once
// CommLogController: the communication log. It owns the log window
// (TCommInfoFrm), which the master writes the traffic into, and the
// "显示通讯信息" switch of the bottom bar with its key of the settings file.
// The window follows the switch when the switch is clicked and when
// "打开串口" is pressed; closing the window turns the switch off.
#include <QObject>
#include <string>

#include "session/WindowServices.h"

class QWidget;

namespace tarvo {

class LineSession;
class PropertyStore;
class TCommInfoFrm;
class ToggleSwitch;
class TransactionView;

class CommLogController : public QObject {
    Q_OBJECT
  public:
    // The log window is a window of its own over `window`.
    CommLogController(LineSession& session, WindowServices services, QWidget* window);

    // The switch, a child of `bar`, created where the bar's keyboard order
    // wants it.
    ToggleSwitch* BuildSwitch(QWidget* bar);
    // The log window (hidden), which the master's traffic goes to from now.
    void BuildLogWindow();
    // "ShowCommInfoChk.Checked": only the switch follows the stored state;
    // the log window stays hidden until the switch's handler runs.
    void RegisterSettings(PropertyStore& store);

    // The switch's texts in the language in force (the log window and its
    // transaction view follow a change of language by themselves).
    void RetranslateUi();
    // Shows the log window where it was last (or hides it) as the switch says.
    void ShowCommInfoChkClick();
    // The operating system's reason why a port could not be opened, in red.
    void LogPortError(const std::string& reason);
    void ClearLog();

    // The module connected (or none) as the transaction view names it;
    // read while no operation runs, which alone changes what it knows.
    void UpdateDecoder();

    // Controls, named as the objects are (objectName).
    ToggleSwitch* ShowCommInfoChk = nullptr;
    TCommInfoFrm* CommInfoFrm = nullptr;
    TransactionView* Transactions = nullptr;

  private:
    LineSession& session_;
    WindowServices services_;
    QWidget* window_;
};

}  // namespace tarvo
