#pragma once
// TGraphFrm: the waveform window. It plots the chosen channel's value of every
// measurement since program start; closing it only hides it.
#include <QWidget>

namespace tarvo {

class WaveformPlot;

class TGraphFrm : public QWidget {
    Q_OBJECT
  public:
    explicit TGraphFrm(QWidget* parent = nullptr);
    // Appends one measured value (X = its position in the series).
    void AppendPoint(double y);
    qsizetype PointCount() const;

    WaveformPlot* Chart1;
};

}  // namespace tarvo
