#pragma once
// Drawing an automatic axis around a plot area: a dotted grid line for each
// tick with its label outside the area, and the area's left and bottom edges.
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

namespace tarvo {

// A horizontal grid line at `y`, its label right-aligned left of the area.
void DrawYGridLine(QPainter& painter, const QFontMetrics& metrics, const QRect& area, int y,
                   const QString& label, int margin);
// A vertical grid line at `x`, its label centred under the area.
void DrawXGridLine(QPainter& painter, const QFontMetrics& metrics, const QRect& area, int x,
                   const QString& label, int margin);
// The left and bottom edges of the area.
void DrawAxisEdges(QPainter& painter, const QRect& area);

}  // namespace tarvo
