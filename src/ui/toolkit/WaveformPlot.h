#pragma once
// A line plot that keeps every point compactly and stays fast at any length.
// STUB until the measurement work lands; the interface is what TGraphFrm uses.
#include <QWidget>

namespace tarvo {

class WaveformPlot : public QWidget {
    Q_OBJECT
public:
    explicit WaveformPlot(QWidget* parent = nullptr);
    // Appends a point with X = its position in the series; schedules a repaint.
    void Append(float y);
    qsizetype Count() const;
    // Bytes held for the points.
    size_t MemoryBytes() const;
};

}  // namespace tarvo
