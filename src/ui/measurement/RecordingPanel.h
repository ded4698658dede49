#pragma once
// The recording controls of the main window: "开始记录"/"停止记录" and what
// the running recording has done (file name, rows, elapsed time). Recording
// is possible while a module is connected; it goes on across page reads and
// dialogs and ends when the connection or the window closes, or when a
// write fails (the user is told, the file keeps its rows).
#include <QDateTime>
#include <QWidget>
#include <functional>

#include "measurement/MeasurementRecorder.h"

class QLabel;
class QPushButton;
class QTimer;

namespace tarvo {

class FileChooser;
class IMessages;

class RecordingPanel : public QWidget {
    Q_OBJECT
  public:
    RecordingPanel(IMessages* messages, FileChooser* files, std::function<QDateTime()> clock,
                   QWidget* parent = nullptr);

    // A module is connected; `header` describes it and the line.
    void Connected(const RecordingHeader& header);
    // The connection is gone (or being replaced): a recording ends.
    void Disconnected();
    // The same module described again (its labels in another language): the
    // next recording's header; a running recording keeps its own.
    void Redescribe(const RecordingHeader& header);
    // One measurement message: a row while recording.
    void Take(const MeasurementMessage& message);
    const MeasurementRecorder& Recorder() const { return recorder_; }

    QPushButton* RecordBtn;
    QLabel* RecordLabel;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void RetranslateUi();
    void Clicked();
    void Start();
    void Stop();
    void Failed();
    void Refresh();

    IMessages* messages_;
    FileChooser* files_;
    std::function<QDateTime()> clock_;
    MeasurementRecorder recorder_;
    RecordingHeader header_;
    bool connected_ = false;
    QTimer* timer_;
};

}  // namespace tarvo
