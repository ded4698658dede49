#pragma once
// TCaliForm: shows a channel's raw AD value, read at a settable interval while
// the technician applies the reference signal, and the traffic of those
// readings. "确认标定结果" is only offered once a reading has succeeded since
// the dialog opened, so a point is never stored from a stale value.
//
// While it is open the master logs into the dialog itself (it is an ILogSink
// over its RichEdit1); unlike the log window it never takes the focus, so the
// interval field stays usable while readings arrive.
#include <QDialog>
#include <cstdint>
#include <functional>

#include "modbus/MasterSinks.h"

class QLabel;
class QPushButton;
class QTimer;

namespace tarvo {

class CrossEdit;
class IMessages;
class LogView;

class TCaliForm : public QDialog, public ILogSink {
    Q_OBJECT
  public:
    // One AD reading: true with the value, false when the transaction failed.
    using Reading = std::function<bool(float* value)>;

    explicit TCaliForm(QWidget* parent = nullptr, IMessages* messages = nullptr);

    void SetReading(Reading reading);
    // Instead of a Reading: each tick asks for a reading without waiting for
    // it (the window runs it off its thread); the answer comes through
    // ShowReading.
    using ReadingRequest = std::function<void()>;
    void SetReadingRequest(ReadingRequest request);
    // The answer to a request: shown only while the dialog is open.
    void ShowReading(bool ok, float value);
    bool HasReading() const { return hasReading_; }

    void FormShow();
    void FormClose();
    void Timer1Timer();
    void ReadIntervalChange();
    void DoCaliBtnClick();
    void AbortBtnClick();

    void done(int result) override;

    // ILogSink
    void AppendLine(const std::string& text, Colour colour) override;
    int LineCount() const override;
    void ClearLines() override;
    void FocusLog() override {}
    bool LogWindowVisible() const override { return isVisible(); }

    QString ValueFormat;
    uint16_t CaliParamAddress = 0;
    uint16_t AdValueAddress = 0;
    uint8_t CaliDecimals = 0;
    float LastAdValue = 0.0f;

    QLabel* ValueLabel;
    QLabel* ChanLabel;
    QLabel* IntervalLabel;
    CrossEdit* ReadInterval;
    QPushButton* DoCaliBtn;
    QPushButton* AbortBtn;
    LogView* RichEdit1;
    QTimer* Timer1;

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void RetranslateUi();
    QWidget* BuildLeftPanel(IMessages* messages);

    Reading reading_;
    ReadingRequest request_;
    bool hasReading_ = false;
};

}  // namespace tarvo
