#pragma once
// The trend plot: any number of curves against time, each in its colour with
// a legend. Every curve keeps every point; a repaint costs O(width · log n)
// per curve, not O(points), because each pixel column draws the min/max of
// its points from the series' summaries and the columns' first points are
// found by binary search on time.
//
// The user zooms with the wheel (over the value axis: values; elsewhere:
// time; with Ctrl: values), with a rubber band (left drag), pans with the
// right or middle button, and reads time and values under the cursor.
// Until the user zooms or pans, the time axis shows all data and follows new
// points; the value axis fits the visible points until the user zooms it.
#include <QColor>
#include <QDateTime>
#include <QWidget>
#include <vector>

#include "TrendSeries.h"

namespace tarvo {

struct TrendCurve {
    QString label;
    QColor colour;
    const TrendSeries* series = nullptr;  // owned by the caller
    bool visible = true;
};

class TrendPlot : public QWidget {
    Q_OBJECT
  public:
    explicit TrendPlot(QWidget* parent = nullptr);

    void SetCurves(std::vector<TrendCurve> curves);
    const std::vector<TrendCurve>& Curves() const { return curves_; }
    void SetCurveVisible(size_t index, bool visible);
    // The local time of time 0, for the clock-time axis.
    void SetOrigin(const QDateTime& origin);
    const QDateTime& Origin() const { return origin_; }
    // Time axis as clock time instead of seconds since the start.
    void SetClockAxis(bool clock);
    bool ClockAxis() const { return clockAxis_; }
    // New points were appended: repaint unless the view is held.
    void DataAppended();
    // Holds the view where it is while points keep coming.
    void SetHeld(bool held);
    bool Held() const { return held_; }
    // Shows all data and fits the values again, following new points.
    void ResetView();

    // The visible time range in milliseconds and the value range.
    struct Range {
        double x0, x1, y0, y1;
    };
    Range Visible() const;
    void ZoomTime(double x0, double x1);
    void ZoomValues(double y0, double y1);
    bool FollowsData() const { return xAuto_; }
    // Where the curves are drawn, inside the axes and their labels.
    QRect PlotArea() const;
    // Text of the cursor readout at widget position `x` (empty outside).
    QString ReadoutAt(int x) const;

  signals:
    void ViewChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct Scale {
        double x0, x1, y0, y1, yStep;
        QRect area;
    };
    Scale ComputeScale() const;
    double DataEnd() const;
    double DataStart() const;
    void FitValues(double x0, double x1, double* lo, double* hi) const;
    double XOf(const Scale& s, double ms) const;
    double YOf(const Scale& s, double v) const;
    double TimeAt(const Scale& s, double px) const;
    double ValueAt(const Scale& s, double py) const;
    QString TimeText(double ms, double stepMs) const;
    void DrawAxes(QPainter& painter, const Scale& s) const;
    void DrawCurve(QPainter& painter, const Scale& s, const TrendSeries& series) const;
    void DrawLegend(QPainter& painter, const Scale& s) const;
    void DrawReadout(QPainter& painter, const Scale& s) const;

    std::vector<TrendCurve> curves_;
    QDateTime origin_;
    bool clockAxis_ = false;
    bool held_ = false;
    double heldEnd_ = 0;
    bool xAuto_ = true;
    bool yAuto_ = true;
    double x0_ = 0, x1_ = 1, y0_ = 0, y1_ = 1;

    enum class Drag { None, Band, Pan } drag_ = Drag::None;
    QPoint dragFrom_, dragTo_;
    Range dragView_{};
    int cursorX_ = -1;
};

}  // namespace tarvo
