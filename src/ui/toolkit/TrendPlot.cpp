/*
 * Plots caller-owned TrendSeries curves against time. Each paint, mouse event and query first
 * calls ComputeScale, which builds the visible time and value ranges and the plot rectangle. It
 * takes them from the data while xAuto_/yAuto_ are set, with the end frozen at heldEnd_ while
 * held, and otherwise from the zoomed x0_..y1_. XOf/YOf and their inverses TimeAt/ValueAt convert
 * between data and pixels through that Scale. The wheel, rubber-band and pan handlers all end in
 * ZoomTime/ZoomValues, which take their axis out of auto and emit ViewChanged. ResetView sets both
 * axes back to auto.
 */
#include "TrendPlot.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "AxisPainting.h"
#include "AxisTicks.h"

namespace tarvo {
namespace {

constexpr int kMargin = 8;
constexpr int kYTickPixels = 40;
constexpr int kXTickPixels = 110;
// The zoom factor is 0.8 raised to the notch count. A forward notch shrinks the span to 0.8 of its
// size, and a backward notch widens it by 1/0.8.
constexpr double kZoomPerNotch = 0.8;
// The narrowest time range the view zooms to: a few milliseconds.
constexpr double kMinTimeSpan = 10.0;
// The widest: a few centuries. Zooming out further would only run the
// scale into overflow.
constexpr double kMaxTimeSpan = 1e13;
// The widest value span ZoomValues accepts.
constexpr double kMaxValueSpan = 1e12;
// Pixels a drag must cover before it counts as a rubber band.
constexpr int kMinBand = 4;
// Steps of the clock-time axis, in seconds: what a clock face reads well.
constexpr double kClockSteps[] = {0.1, 0.2, 0.5, 1,    2,    5,    10,    15,    30,    60,   120,
                                  300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};

// Seven significant digits, shared by the value tick labels, their width measurement and the
// readout.
QString ValueText(double v) {
    return QString::number(v, 'g', 7);
}

}  // namespace

TrendPlot::TrendPlot(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole widget white first, so Qt does not need to clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive without a button held, so the readout follows the cursor.
    setMouseTracking(true);
    setMinimumSize(200, 150);
    // Clock times count from now until SetOrigin gives the real origin.
    origin_ = QDateTime::currentDateTime();
}

void TrendPlot::SetCurves(std::vector<TrendCurve> curves) {
    curves_ = std::move(curves);
    update();
}

void TrendPlot::SetCurveVisible(size_t index, bool visible) {
    if (index >= curves_.size()) return;
    curves_[index].visible = visible;
    update();
}

void TrendPlot::SetOrigin(const QDateTime& origin) {
    origin_ = origin;
    update();
}

void TrendPlot::SetClockAxis(bool clock) {
    clockAxis_ = clock;
    update();
}

void TrendPlot::DataAppended() {
    if (!held_) update();  // coalesced: many appends between two frames cost one repaint
}

void TrendPlot::SetHeld(bool held) {
    // The end is captured only when going from not held to held. Later appends then stop widening
    // the auto time range, and setting held a second time keeps the first end.
    if (held && !held_) heldEnd_ = DataEnd();
    held_ = held;
    update();
}

void TrendPlot::ResetView() {
    xAuto_ = yAuto_ = true;
    // While held, a reset freezes again at the current data end, so the view shows everything
    // received so far.
    if (held_) heldEnd_ = DataEnd();
    update();
    emit ViewChanged();
}

void TrendPlot::ZoomTime(double x0, double x1) {
    if (x1 < x0) std::swap(x0, x1);
    // The test is written negated so that a NaN span, which comes from infinite or NaN bounds, is
    // refused too. Too wide a span leaves the view unchanged.
    if (!(x1 - x0 <= kMaxTimeSpan)) return;
    // Too narrow a span is widened around its midpoint: 100..102 becomes 96..106.
    if (x1 - x0 < kMinTimeSpan) {
        const double mid = (x0 + x1) / 2;
        x0 = mid - kMinTimeSpan / 2;
        x1 = mid + kMinTimeSpan / 2;
    }
    x0_ = x0;
    x1_ = x1;
    xAuto_ = false;
    update();
    emit ViewChanged();
}

void TrendPlot::ZoomValues(double y0, double y1) {
    if (y1 < y0) std::swap(y0, y1);
    // The value span is refused if it is NaN, wider than the limit, or thin relative to its
    // magnitude (at y0 = 1000 anything up to 1e-6). Unlike time, a thin value span is ignored, not
    // widened.
    if (!(y1 - y0 > 1e-9 * std::max(1.0, std::abs(y0))) || !(y1 - y0 <= kMaxValueSpan)) return;
    y0_ = y0;
    y1_ = y1;
    yAuto_ = false;
    update();
    emit ViewChanged();
}

double TrendPlot::DataStart() const {
    // Empty or missing series are skipped, and with no points at all the start is 0.
    double start = 0;
    bool any = false;
    for (const TrendCurve& c : curves_) {
        if (!c.series || c.series->Count() == 0) continue;
        start =
            any ? std::min(start, double(c.series->FirstTime())) : double(c.series->FirstTime());
        any = true;
    }
    return start;
}

double TrendPlot::DataEnd() const {
    // The end starts at 0 and only grows, so the result is never negative and is 0 with no data.
    double end = 0;
    for (const TrendCurve& c : curves_)
        if (c.series && c.series->Count() > 0) end = std::max(end, double(c.series->LastTime()));
    return end;
}

void TrendPlot::FitValues(double x0, double x1, double* lo, double* hi) const {
    ValueRange all;
    for (const TrendCurve& c : curves_) {
        if (!c.visible || !c.series) continue;
        // The points just outside the view too: the lines to them cross it.
        const int64_t first = std::max<int64_t>(c.series->LowerBound(x0) - 1, 0);
        // nextafter makes the bound include a point lying exactly at x1, and the +1 then reaches
        // the first point beyond it.
        const int64_t last = c.series->LowerBound(std::nextafter(x1, INFINITY)) + 1;
        all.Add(c.series->Range(first, last));
    }
    *lo = all.Empty() ? 0.0 : all.min;
    *hi = all.Empty() ? 1.0 : all.max;
}

TrendPlot::Range TrendPlot::Visible() const {
    const Scale s = ComputeScale();
    return Range{s.x0, s.x1, s.y0, s.y1};
}

QRect TrendPlot::PlotArea() const {
    return ComputeScale().area;
}

// Both axes come out in one Scale, because the width of the value labels fixes where the plot area
// starts.
TrendPlot::Scale TrendPlot::ComputeScale() const {
    Scale s{};
    if (xAuto_) {
        s.x0 = DataStart();
        s.x1 = held_ ? heldEnd_ : DataEnd();
        // Time that is less than a second's worth of data is stretched to a full second, so the
        // axis never has a zero or tiny span.
        if (s.x1 - s.x0 < 1000.0) s.x1 = s.x0 + 1000.0;  // a second at least
    } else {
        s.x0 = x0_;
        s.x1 = x1_;
    }
    const QFontMetrics metrics(font());
    const int bottomSpace = metrics.height() + kMargin;
    // The area keeps at least 2 px of height even in a very small widget.
    const int plotHeight = std::max(height() - 2 * kMargin - bottomSpace, 2);
    double lo = y0_, hi = y1_;
    if (yAuto_) {
        FitValues(s.x0, s.x1, &lo, &hi);
        // A flat set of values gets a margin of 1 on each side: all values 5 gives 4..6.
        if (lo == hi) {
            lo -= 1.0;
            hi += 1.0;
        }
        // Ticks come roughly every 40 px, with at least 2 of them.
        s.yStep = NiceStep(hi - lo, std::max(plotHeight / kYTickPixels, 2));
        // The auto range snaps outward to whole steps. With a step of 1, values 3.2..7.9 show as
        // 3..8.
        s.y0 = std::floor(lo / s.yStep) * s.yStep;
        s.y1 = std::ceil(hi / s.yStep) * s.yStep;
        if (s.y1 <= s.y0) s.y1 = s.y0 + s.yStep;
    } else {
        // A zoomed value range is kept exactly as given; only its tick step is derived here.
        s.y0 = lo;
        s.y1 = hi;
        s.yStep = NiceStep(hi - lo, std::max(plotHeight / kYTickPixels, 2));
    }
    // The left edge of the area sits after the widest value label, so it moves as the value range
    // changes.
    int labelWidth = 0;
    for (double v : TickValues(s.y0, s.y1, s.yStep))
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(ValueText(v)));
    // The last time label is centred on the right edge, so half a clock label's width is left free
    // there.
    const int rightSpace = metrics.horizontalAdvance(QStringLiteral("00:00:00.0")) / 2;
    s.area = QRect(kMargin + labelWidth + kMargin / 2, kMargin, 0, plotHeight);
    // The area stays at least 2 columns wide.
    s.area.setRight(std::max(width() - 1 - rightSpace, s.area.left() + 1));
    return s;
}

// Time x0 maps to the left column and x1 to the right column; TimeAt is the inverse.
double TrendPlot::XOf(const Scale& s, double ms) const {
    return s.area.left() + (ms - s.x0) / (s.x1 - s.x0) * (s.area.width() - 1);
}

double TrendPlot::YOf(const Scale& s, double v) const {
    return s.area.top() + (s.y1 - v) / (s.y1 - s.y0) * (s.area.height() - 1);
}

double TrendPlot::TimeAt(const Scale& s, double px) const {
    return s.x0 + (px - s.area.left()) / std::max(s.area.width() - 1, 1) * (s.x1 - s.x0);
}

double TrendPlot::ValueAt(const Scale& s, double py) const {
    return s.y1 - (py - s.area.top()) / std::max(s.area.height() - 1, 1) * (s.y1 - s.y0);
}

QString TrendPlot::TimeText(double ms, double stepMs) const {
    if (!clockAxis_) {
        // The number of decimals follows the step: two below 100 ms, one below a second, none
        // otherwise. With a 50 ms step, 1250 ms shows as 1.25.
        const int places = stepMs < 1000 ? (stepMs < 100 ? 2 : 1) : 0;
        return QString::number(ms / 1000.0, 'f', places);
    }
    const QDateTime t = origin_.addMSecs(static_cast<qint64>(std::llround(ms)));
    return t.toString(stepMs < 1000 ? QStringLiteral("HH:mm:ss.z") : QStringLiteral("HH:mm:ss"));
}

// The axes are drawn first and the curves are clipped to the area. The legend and rubber band go
// on top, and the readout is drawn last so it covers everything.
void TrendPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const Scale s = ComputeScale();
    DrawAxes(painter, s);
    painter.save();
    painter.setClipRect(s.area);
    for (const TrendCurve& c : curves_) {
        if (!c.visible || !c.series || c.series->Count() == 0) continue;
        painter.setPen(QPen(c.colour, 1));
        DrawCurve(painter, s, *c.series);
    }
    painter.restore();
    DrawLegend(painter, s);
    if (drag_ == Drag::Band) {
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        painter.setBrush(QColor(0, 120, 215, 40));
        painter.drawRect(QRect(dragFrom_, dragTo_).normalized());
    }
    DrawReadout(painter, s);
}

void TrendPlot::DrawAxes(QPainter& painter, const Scale& s) const {
    const QRect& a = s.area;
    const QFontMetrics metrics(font());
    for (double v : TickValues(s.y0, s.y1, s.yStep))
        DrawYGridLine(painter, metrics, a, static_cast<int>(std::lround(YOf(s, v))), ValueText(v),
                      kMargin);
    const int maxTicks = std::max(a.width() / kXTickPixels, 1);
    const double spanMs = s.x1 - s.x0;
    // The seconds axis takes a nice step in seconds and then turns it into milliseconds.
    double stepMs = NiceStep(spanMs / 1000.0, maxTicks) * 1000.0;
    // Clock ticks fall on whole clock steps of local time.
    double shift = 0;
    if (clockAxis_) {
        // The clock step starts at the largest value, a day, and the loop takes the first step
        // that gives at most maxTicks ticks. For 10 minutes and 5 ticks, a 60 s step gives 10
        // ticks, too many, and 120 s gives 5, so the step is 2 minutes.
        stepMs = kClockSteps[std::size(kClockSteps) - 1] * 1000.0;
        for (double step : kClockSteps) {
            if (spanMs / (step * 1000.0) <= maxTicks) {
                stepMs = step * 1000.0;
                break;
            }
        }
        // Ticks are computed in local wall-clock milliseconds since the epoch, so they fall on
        // round local times, and then shifted back into plot time.
        shift = static_cast<double>(origin_.toMSecsSinceEpoch() + origin_.offsetFromUtc() * 1000LL);
    }
    for (double v : TickValues(s.x0 + shift, s.x1 + shift, stepMs)) {
        const double ms = v - shift;
        DrawXGridLine(painter, metrics, a, static_cast<int>(std::lround(XOf(s, ms))),
                      TimeText(ms, stepMs), kMargin);
    }
    DrawAxisEdges(painter, a);
    const QString unit = clockAxis_ ? tr("时间") : tr("秒");
    painter.drawText(kMargin / 2, a.bottom() + kMargin / 2 + metrics.ascent(), unit);
}

void TrendPlot::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) update();  // the axis's unit
}

// Each pixel column draws one vertical bar from the min to the max of its points, plus a line
// joining it to the previous drawn point. The work grows with the number of columns, not with the
// number of points.
void TrendPlot::DrawCurve(QPainter& painter, const Scale& s, const TrendSeries& series) const {
    const QRect& a = s.area;
    const int columns = a.width();
    const double msPerColumn = (s.x1 - s.x0) / std::max(columns - 1, 1);
    // Column c holds the points whose X rounds to it.
    auto firstOf = [&](int c) { return series.LowerBound(s.x0 + (c - 0.5) * msPerColumn); };
    const int64_t count = series.Count();
    QVector<QLineF> lines;
    QVector<QPointF> dots;
    lines.reserve(2 * columns);
    // The last point drawn (or the last before the view) and its column.
    int64_t begin = firstOf(0);
    // previous is the last point before the view, or -1 at the start of the series, so the first
    // column can join back to it. Its X may lie left of the area; the clip cuts it off.
    int64_t previous = begin - 1;
    double previousX = previous >= 0 ? XOf(s, double(series.TimeAt(previous))) : 0.0;
    // A line joins two neighbouring points only when both are values: a gap
    // point between them ends one run and starts the next.
    auto join = [&](double x, int64_t next) {
        // The join is skipped when there is no earlier point, or when either end is a gap.
        // Skipping it breaks the line at that point.
        if (previous < 0) return false;
        const float from = series.ValueAt(previous), to = series.ValueAt(next);
        if (!std::isfinite(from) || !std::isfinite(to)) return false;
        lines.append(QLineF(previousX, YOf(s, from), x, YOf(s, to)));
        return true;
    };
    for (int c = 0; c < columns && begin < count; ++c) {
        const int64_t end = firstOf(c + 1);
        // An empty column draws nothing and keeps previous as it was, so the next filled column
        // joins straight across it.
        if (end == begin) continue;
        const double x = a.left() + c;
        // The join ends at this column's first point, and the bar then covers all of the column's
        // finite values.
        const bool joined = join(x, begin);
        const ValueRange r = series.Range(begin, end);
        if (!r.Empty()) {
            const double top = YOf(s, r.max), bottom = YOf(s, r.min);
            // A range under a pixel high draws no bar. It becomes a dot only when no join line
            // reaches it, as for a single point standing between gaps.
            if (bottom - top >= 1.0)
                lines.append(QLineF(x, top, x, bottom));
            else if (!joined)
                dots.append(QPointF(x, top));
        }
        // The column's last point becomes the start of the next join, placed at this column's X.
        previous = end - 1;
        previousX = x;
        begin = end;
    }
    // On to the first point after the view, off to the right.
    if (begin < count) join(XOf(s, double(series.TimeAt(begin))), begin);
    painter.drawLines(lines);
    painter.drawPoints(dots);
}

// The legend box sits at the top right of the area, 32 px wider than the longest label to fit the
// colour sample. Only visible curves get a row.
void TrendPlot::DrawLegend(QPainter& painter, const Scale& s) const {
    const QFontMetrics metrics(font());
    int width = 0, rows = 0;
    for (const TrendCurve& c : curves_) {
        if (!c.visible) continue;
        width = std::max(width, metrics.horizontalAdvance(c.label));
        ++rows;
    }
    if (rows == 0) return;
    const int line = metrics.height();
    const QRect box(s.area.right() - width - 36, s.area.top() + 4, width + 32, rows * line + 6);
    painter.setPen(QPen(QColor(160, 160, 160)));
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRect(box);
    int y = box.top() + 3;
    for (const TrendCurve& c : curves_) {
        if (!c.visible) continue;
        painter.setPen(QPen(c.colour, 2));
        painter.drawLine(box.left() + 5, y + line / 2, box.left() + 21, y + line / 2);
        painter.setPen(Qt::black);
        painter.drawText(box.left() + 26, y + metrics.ascent(), c.label);
        y += line;
    }
}

QString TrendPlot::ReadoutAt(int px) const {
    const Scale s = ComputeScale();
    // An empty string is returned outside the plot area's columns.
    if (px < s.area.left() || px > s.area.right()) return QString();
    const double t = TimeAt(s, px);
    // Each curve's nearest point within a few pixels; farther means no
    // reading there. The time shown is that of the points found.
    const double tolerance = 4 * (s.x1 - s.x0) / std::max(s.area.width() - 1, 1);
    double shownTime = t, nearest = tolerance;
    QString values;
    for (const TrendCurve& c : curves_) {
        if (!c.visible || !c.series) continue;
        const TrendSeries& series = *c.series;
        const int64_t i = series.LowerBound(t);
        int64_t best = -1;
        double distance = tolerance;
        // LowerBound gives the first point at or after t, so the point before it is the only other
        // candidate.
        for (int64_t j : {i - 1, i}) {
            if (j < 0 || j >= series.Count()) continue;
            const double d = std::abs(double(series.TimeAt(j)) - t);
            // With <=, the later point wins a tie.
            if (d <= distance) {
                distance = d;
                best = j;
            }
        }
        // The time shown is that of the nearest point found across all curves. If no curve has a
        // point within the tolerance, the cursor's own time is shown.
        if (best >= 0 && distance <= nearest) {
            nearest = distance;
            shownTime = double(series.TimeAt(best));
        }
        // A curve with no point near the cursor, or a gap point there, shows a dash.
        const float v = best >= 0 ? series.ValueAt(best) : NAN;
        values += QStringLiteral("\n%1: %2")
                      .arg(c.label, std::isfinite(v) ? ValueText(v) : QStringLiteral("—"));
    }
    const QString time = clockAxis_
                             ? origin_.addMSecs(qint64(std::llround(shownTime)))
                                   .toString(QStringLiteral("HH:mm:ss.zzz"))
                             : QString::number(shownTime / 1000.0, 'f', 3) + QStringLiteral(" s");
    return time + values;
}

void TrendPlot::DrawReadout(QPainter& painter, const Scale& s) const {
    // The readout is hidden while dragging or when the cursor is off the area.
    if (cursorX_ < s.area.left() || cursorX_ > s.area.right() || drag_ != Drag::None) return;
    painter.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
    painter.drawLine(cursorX_, s.area.top(), cursorX_, s.area.bottom());
    const QString text = ReadoutAt(cursorX_);
    const QFontMetrics metrics(font());
    // The large measuring rect lets boundingRect size text with several lines.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, 1000, 1000), 0, text);
    QRect box(cursorX_ + 8, s.area.top() + 4, bounds.width() + 10, bounds.height() + 6);
    // The box flips to the cursor's left when it would cross the right edge.
    if (box.right() > s.area.right()) box.moveRight(cursorX_ - 8);
    painter.setPen(QPen(QColor(120, 120, 120)));
    painter.setBrush(QColor(255, 255, 224, 235));
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.drawText(box.adjusted(5, 3, -5, -3), 0, text);
}

void TrendPlot::wheelEvent(QWheelEvent* event) {
    const Scale s = ComputeScale();
    const QPointF p = event->position();
    // A notch is 120 units, so high-resolution wheels give fractional notches, and a purely
    // horizontal scroll does nothing.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    const double factor = std::pow(kZoomPerNotch, notches);
    const bool values = p.x() < s.area.left() || (event->modifiers() & Qt::ControlModifier);
    if (values) {
        const double y = ValueAt(s, p.y());
        // The value under the cursor stays on the same pixel while both distances to the ends
        // scale. At y = 5 in 0..10, one notch gives 1..9.
        ZoomValues(y - (y - s.y0) * factor, y + (s.y1 - y) * factor);
    } else {
        const double x = TimeAt(s, p.x());
        ZoomTime(x - (x - s.x0) * factor, x + (s.x1 - x) * factor);
    }
    event->accept();
}

void TrendPlot::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // A press outside the plot area starts no drag. The left button starts a band; any other
    // button pans.
    if (!PlotArea().contains(p)) return;
    dragFrom_ = dragTo_ = p;
    // Panning offsets from the view at press time, not from the current view, so pixel rounding
    // does not add up over the drag.
    dragView_ = Visible();
    drag_ = event->button() == Qt::LeftButton ? Drag::Band : Drag::Pan;
    update();
}

void TrendPlot::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    cursorX_ = p.x();
    if (drag_ == Drag::Pan) {
        const Scale s = ComputeScale();
        // The pixel offset is multiplied by units per pixel. Dragging right moves the time range
        // left, so the curves follow the cursor. Dragging down raises both value ends, so the
        // curves move down with it.
        const double dx = (p.x() - dragFrom_.x()) * (dragView_.x1 - dragView_.x0) /
                          std::max(s.area.width() - 1, 1);
        const double dy = (p.y() - dragFrom_.y()) * (dragView_.y1 - dragView_.y0) /
                          std::max(s.area.height() - 1, 1);
        ZoomTime(dragView_.x0 - dx, dragView_.x1 - dx);
        // A purely horizontal pan leaves an auto value axis still fitting the data.
        if (p.y() != dragFrom_.y()) ZoomValues(dragView_.y0 + dy, dragView_.y1 + dy);
    }
    dragTo_ = p;
    update();
}

void TrendPlot::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_ == Drag::Band) {
        const QRect band = QRect(dragFrom_, event->position().toPoint()).normalized();
        drag_ = Drag::None;
        // A band smaller than 4 px either way, such as a click, zooms nothing.
        if (band.width() >= kMinBand && band.height() >= kMinBand) {
            const Scale s = ComputeScale();
            ZoomTime(TimeAt(s, band.left()), TimeAt(s, band.right()));
            // Screen y grows downward, so the band's bottom edge gives the low value.
            ZoomValues(ValueAt(s, band.bottom()), ValueAt(s, band.top()));
        }
    }
    // A pan also ends here, and the repaint brings the readout back.
    drag_ = Drag::None;
    update();
}

void TrendPlot::mouseDoubleClickEvent(QMouseEvent*) {
    ResetView();
}

void TrendPlot::leaveEvent(QEvent*) {
    // -1 lies left of any plot area, so DrawReadout draws nothing until the cursor returns.
    cursorX_ = -1;
    update();
}

}  // namespace tarvo
