#pragma once
// MaintenanceController: work on the module's channels beyond single
// parameters. It owns "复制通道参数" with the dialog that picks the source and
// target channels (TDuplicateForm), and the calibration of one point with
// its dialog (TCaliForm): the channel is switched to the point's reference
// signal, read while the technician applies it, the reading stored or not,
// and the channel restored. After either the module's values have changed
// (ModuleValuesChanged).
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "module/ChannelCopy.h"
#include "session/WindowServices.h"

class QPushButton;
class QWidget;

namespace tarvo {

class LineSession;
class TCaliForm;
class TDuplicateForm;
struct CaliOutcome;
struct CaliRun;

class MaintenanceController : public QObject {
    Q_OBJECT
  public:
    // Dialogs and message boxes open over `window`.
    MaintenanceController(LineSession& session, WindowServices services, QWidget* window);

    // "复制通道参数", a child of `bar`, created where the bar's keyboard order
    // wants it.
    QPushButton* BuildDuplicateButton(QWidget* bar);

    // Copies one channel's input parameters to the channels ticked.
    // The button's text again in the language now in force.
    void RetranslateUi();
    void DuplicateBtnClick();
    // Calibrates the point of parameter `address`, whose raw value is read
    // at `adAddress`; `pointName` and `captionText` name it on the dialog.
    void CalibrateParam(uint16_t address, uint16_t adAddress, const QString& pointName,
                        const QString& captionText, uint8_t decimals);

    // Controls, named as the objects are (objectName).
    QPushButton* DuplicateBtn = nullptr;
    // The dialogs, handed over by the window; without one its action does nothing.
    TDuplicateForm* DuplicateForm = nullptr;
    TCaliForm* CaliForm = nullptr;

  signals:
    // A copy or a stored calibration point changed what the module holds.
    void ModuleValuesChanged();
    // What the copy does, for the label beside the live values.
    void ProgressShown(const QString& text);
    void ProgressHidden();

  private:
    std::optional<CopyRequest> AskCopy();
    void RunCopy(const CopyRequest& request);
    void CalibrationBegun(const std::shared_ptr<CaliRun>& run, TCaliForm* form);
    int ShowCaliForm(const std::shared_ptr<CaliRun>& run, TCaliForm* form);
    void EndCalibration(const std::shared_ptr<CaliRun>& run, bool confirm, float shown);
    void CalibrationEnded(const CaliRun& run, bool confirm);
    void SayCaliFailure(const CaliOutcome& outcome);
    void ReleasePolling();

    LineSession& session_;
    WindowServices services_;
    QWidget* window_;
};

}  // namespace tarvo
