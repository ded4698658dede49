#pragma once
// TGraphFrm: the trend window. It keeps every measured value of every row
// since program start (TrendCurves) and plots the ticked ones against time,
// with zoom, pan, a cursor readout, a held view and exports of the visible
// range; closing it only hides it.
#include <QElapsedTimer>
#include <QWidget>
#include <functional>

#include "TrendCurves.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class QLayout;

namespace tarvo {

class FileChooser;
class IMessages;
class TrendPlot;

class TGraphFrm : public QWidget {
    Q_OBJECT
  public:
    // Null dialogs: the real ones.
    explicit TGraphFrm(QWidget* parent = nullptr, IMessages* messages = nullptr,
                       FileChooser* files = nullptr);

    // Takes one measurement message now. `defaultIndex` is the value the
    // user chose to watch ("波形监测通道" − 1): its curve is ticked whenever
    // the choice changes, and the curves ticked before stay as they are.
    void AppendMeasurement(const MeasurementMessage& message, int defaultIndex);
    // The same at `ms` milliseconds after the start (tests set the time).
    void AppendMeasurementAt(const MeasurementMessage& message, int defaultIndex, int64_t ms);
    // Measurement messages taken.
    qsizetype PointCount() const { return qsizetype(curves_.Messages()); }
    const TrendCurves& Curves() const { return curves_; }
    bool CurveTicked(int curve) const;
    void SetCurveTicked(int curve, bool ticked);
    // Writes the visible range; false (and a message) when that fails.
    bool ExportPng(const QString& path);
    bool ExportCsv(const QString& path);
    // Local time for the proposed file names; empty: the system clock.
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    TrendPlot* Chart1;
    QListWidget* ChannelList;
    QComboBox* AxisBox;
    QPushButton* ResetBtn;
    QPushButton* PauseBtn;
    QPushButton* ExportPngBtn;
    QPushButton* ExportCsvBtn;
    QLabel* AxisLabel;
    QLabel* HintLabel;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void RetranslateUi();
    void BuildPlot();
    void BuildChannelList();
    QLayout* BuildTools();
    void ShowRows();
    void ExportClicked(const QString& suffix);
    QDateTime Now() const;

    TrendCurves curves_;
    QElapsedTimer elapsed_;
    IMessages* messages_;
    FileChooser* files_;
    std::function<QDateTime()> clock_;
    int defaultCurve_ = -1;
    size_t shownRows_ = 0;
};

}  // namespace tarvo
