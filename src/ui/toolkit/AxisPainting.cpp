/*
 * Draws axis decorations for a plot area. Each function sets its own pen before drawing, so the
 * calls can come in any order, and each one leaves the painter with a black pen. Grid lines share
 * one dotted pen.
 */
#include "AxisPainting.h"

#include <QPen>

namespace tarvo {
namespace {

// A function-local static: it is built on the first call and reused for every grid line after
// that.
const QPen& GridPen() {
    static const QPen pen(QColor(220, 220, 220), 1, Qt::DotLine);
    return pen;
}

}  // namespace

void DrawYGridLine(QPainter& painter, const QFontMetrics& metrics, const QRect& area, int y,
                   const QString& label, int margin) {
    painter.setPen(GridPen());
    painter.drawLine(area.left(), y, area.right(), y);
    painter.setPen(QPen(Qt::black));
    // The label's right edge sits margin/2 left of the area; for example, an area left of 50, a
    // margin of 10 and a label 20 wide start the text at x 25. Adding half the ascent to the
    // baseline centres the digits on the line.
    painter.drawText(area.left() - margin / 2 - metrics.horizontalAdvance(label),
                     y + metrics.ascent() / 2 - 1, label);
}

void DrawXGridLine(QPainter& painter, const QFontMetrics& metrics, const QRect& area, int x,
                   const QString& label, int margin) {
    painter.setPen(GridPen());
    painter.drawLine(x, area.top(), x, area.bottom());
    painter.setPen(QPen(Qt::black));
    // drawText takes the baseline, so adding the ascent puts the label's top about margin/2 below
    // the area's bottom edge.
    painter.drawText(x - metrics.horizontalAdvance(label) / 2,
                     area.bottom() + margin / 2 + metrics.ascent(), label);
}

void DrawAxisEdges(QPainter& painter, const QRect& area) {
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
}

}  // namespace tarvo
