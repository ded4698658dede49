/*
 * Plots one series of values against their index. The value axis is always fitted to the whole
 * series' min and max, and the index axis runs from 0 to the last index. Append adds to series_
 * and asks for a repaint. paintEvent computes the Scale, draws the grid, and then either joins
 * every point or, once there are more points than pixel columns, draws one min/max bar per column
 * from the series' range summaries.
 */
#include "WaveformPlot.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "AxisPainting.h"
#include "AxisTicks.h"

namespace tarvo {

namespace {

constexpr int kMargin = 8;
// Pixels between tick labels, roughly; dense enough to read values off.
constexpr int kYTickPixels = 40;
constexpr int kXTickPixels = 90;

QString YLabel(double v) {
    return QString::number(v, 'g', 6);
}

// yMax maps to the area's top row and yMin to its bottom row.
int ToPixelY(double v, double yMin, double yMax, const QRect& area) {
    const double f = (yMax - v) / (yMax - yMin);
    return area.top() + static_cast<int>(std::lround(f * (area.height() - 1)));
}

}  // namespace

WaveformPlot::WaveformPlot(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WaveformPlot::Append(float y) {
    series_.Append(y);
    update();  // coalesced: many appends between two frames cost one repaint
}

qsizetype WaveformPlot::Count() const {
    return static_cast<qsizetype>(series_.Count());
}

size_t WaveformPlot::MemoryBytes() const {
    return series_.MemoryBytes();
}

QRect WaveformPlot::PlotArea() const {
    return ComputeScale().area;
}

WaveformPlot::Scale WaveformPlot::ComputeScale() const {
    Scale s{};
    const QFontMetrics metrics(font());
    const int bottomSpace = metrics.height() + kMargin;
    const int plotHeight = std::max(height() - 2 * kMargin - bottomSpace, 2);

    // The fit covers the whole series, not just a window. A flat series gets ±1 around its value,
    // and an empty one shows 0..1 before widening.
    const ValueRange& all = series_.Overall();
    double lo = all.Empty() ? 0.0 : all.min;
    double hi = all.Empty() ? 1.0 : all.max;
    if (lo == hi) {
        lo -= 1.0;
        hi += 1.0;
    }
    s.yStep = NiceStep(hi - lo, std::max(plotHeight / kYTickPixels, 2));
    s.yMin = std::floor(lo / s.yStep) * s.yStep;
    s.yMax = std::ceil(hi / s.yStep) * s.yStep;
    if (s.yMax <= s.yMin) s.yMax = s.yMin + s.yStep;

    int labelWidth = 0;
    for (double v : TickValues(s.yMin, s.yMax, s.yStep))
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(YLabel(v)));
    // The last X label is centred on the right edge: leave room for its half.
    const int rightSpace = metrics.horizontalAdvance(QStringLiteral("0000000")) / 2;
    s.area = QRect(kMargin + labelWidth + kMargin / 2, kMargin, 0, plotHeight);
    s.area.setRight(std::max(width() - 1 - rightSpace, s.area.left() + 1));

    // xMax is at least 1, so the index-to-pixel divisions stay finite with zero or one point.
    s.xMax = std::max<double>(static_cast<double>(series_.Count() - 1), 1.0);
    // The step is kept at 1 or more, so index ticks fall on whole numbers.
    s.xStep = std::max(1.0, NiceStep(s.xMax, std::max(s.area.width() / kXTickPixels, 1)));
    return s;
}

void WaveformPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const Scale scale = ComputeScale();
    DrawAxes(painter, scale);
    painter.setClipRect(scale.area);
    painter.setPen(QPen(Qt::red, 1));
    // Once there are more points than columns, a polyline would draw many
    // segments per column; the envelope draws one.
    if (series_.Count() <= scale.area.width())
        DrawPolyline(painter, scale);
    else
        DrawEnvelope(painter, scale);
}

void WaveformPlot::DrawAxes(QPainter& painter, const Scale& s) const {
    const QRect& a = s.area;
    const QFontMetrics metrics(font());
    for (double v : TickValues(s.yMin, s.yMax, s.yStep))
        DrawYGridLine(painter, metrics, a, ToPixelY(v, s.yMin, s.yMax, a), YLabel(v), kMargin);
    for (double v : TickValues(0.0, s.xMax, s.xStep)) {
        // Index 0 maps to the left column and xMax to the right column.
        const int x = a.left() + static_cast<int>(std::lround(v / s.xMax * (a.width() - 1)));
        DrawXGridLine(painter, metrics, a, x, QString::number(static_cast<qint64>(v)), kMargin);
    }
    DrawAxisEdges(painter, a);
}

void WaveformPlot::DrawPolyline(QPainter& painter, const Scale& s) const {
    const QRect& a = s.area;
    QPolygon run;
    auto flush = [&] {
        // A single finite point between gaps has no neighbour to join, so it is drawn as a dot.
        if (run.size() == 1) painter.drawPoint(run.front());
        if (run.size() > 1) painter.drawPolyline(run);
        run.clear();
    };
    for (int64_t i = 0; i < series_.Count(); ++i) {
        const float v = series_.At(i);
        if (!std::isfinite(v)) {  // a gap rather than a line to nowhere
            flush();
            continue;
        }
        const int x = a.left() + static_cast<int>(std::lround(i / s.xMax * (a.width() - 1)));
        run.append(QPoint(x, ToPixelY(v, s.yMin, s.yMax, a)));
    }
    flush();
}

void WaveformPlot::DrawEnvelope(QPainter& painter, const Scale& s) const {
    const QRect& a = s.area;
    const int columns = a.width();
    // Column c holds the points whose X rounds to it.
    const double pointsPerColumn = s.xMax / (columns - 1);
    auto firstOf = [&](int c) {
        return static_cast<int64_t>(std::ceil((c - 0.5) * pointsPerColumn));
    };
    QVector<QLine> lines;
    lines.reserve(columns);
    ValueRange previous;
    for (int c = 0; c < columns; ++c) {
        const ValueRange r = series_.Range(firstOf(c), firstOf(c + 1));
        if (r.Empty()) {
            // An empty column clears previous, so the next column is not stretched across the gap.
            previous = r;
            continue;
        }
        // Stretch the column to meet its neighbour so the line stays joined.
        double lo = r.min, hi = r.max;
        if (!previous.Empty()) {
            // The bar reaches out to the previous column's range. Previous 2..3 and this 5..6 give
            // a bar over 3..6, so the two bars touch.
            lo = std::min<double>(lo, previous.max);
            hi = std::max<double>(hi, previous.min);
        }
        const int x = a.left() + c;
        lines.append(QLine(x, ToPixelY(hi, s.yMin, s.yMax, a), x, ToPixelY(lo, s.yMin, s.yMax, a)));
        previous = r;
    }
    painter.drawLines(lines);
}

}  // namespace tarvo
