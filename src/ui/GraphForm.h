#pragma once
// TGraphFrm: the waveform window. STUB until the measurement work lands; the
// interface below is what the main window uses.
#include <QWidget>

namespace tarvo {

class TGraphFrm : public QWidget {
    Q_OBJECT
public:
    explicit TGraphFrm(QWidget* parent = nullptr);
    // Appends one measured value (X = its position in the series).
    void AppendPoint(double y);
    qsizetype PointCount() const;
};

}  // namespace tarvo
