#pragma once
// LineMonitorController: "监听总线" on the settings page. Pressed while no
// operation runs, it has the master let go of the port (polling paused, the
// port closed: ReleasePortRequested, which the window wires to the
// connection) and opens the monitor (TLineMonitorForm) on the line of the
// settings page, modal over the window, so that no click of the window can
// send meanwhile. The form's "返回主站工作" gives the window back.
#include <QObject>
#include <functional>
#include <optional>

#include "module/BusLine.h"
#include "session/WindowServices.h"

class QPushButton;
class QWidget;

namespace tarvo {

class LineSession;
class TLineMonitorForm;

class LineMonitorController : public QObject {
    Q_OBJECT
  public:
    // `line` gives the settings page's line (none: the user was told why
    // not). The form opens over `window`.
    LineMonitorController(LineSession& session, WindowServices services,
                          std::function<std::optional<BusLine>()> line, QWidget* window);

    // "监听总线", for the settings page.
    QPushButton* BuildButton();
    void MonitorBtnClick();
    void RetranslateUi();

    // Controls, named as the objects are (objectName).
    QPushButton* MonitorBtn = nullptr;
    TLineMonitorForm* MonitorForm = nullptr;

  signals:
    // Before the monitor opens the port: the master must let go of it.
    void ReleasePortRequested();
    // "返回主站工作".
    void BackToMasterWork();

  private:
    LineSession& session_;
    WindowServices services_;
    std::function<std::optional<BusLine>()> line_;
    QWidget* window_;
};

}  // namespace tarvo
