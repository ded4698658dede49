#pragma once
// A line plot that keeps every point compactly and stays fast at any length:
// a repaint costs O(width), not O(points), because each pixel column draws
// the min/max envelope of its points from the series' summaries.
#include <QWidget>

#include "WaveformSeries.h"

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
    // Where the line is drawn, inside the axes and their labels.
    QRect PlotArea() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Scale {
        double yMin, yMax, yStep;
        double xMax, xStep;
        QRect area;
    };
    Scale ComputeScale() const;
    void DrawAxes(QPainter& painter, const Scale& scale) const;
    void DrawPolyline(QPainter& painter, const Scale& scale) const;
    void DrawEnvelope(QPainter& painter, const Scale& scale) const;

    WaveformSeries series_;
};

}  // namespace tarvo
