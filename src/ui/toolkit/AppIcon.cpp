/*
 * Paints the application icon with QPainter and gathers several pixel sizes of it into one QIcon.
 * Paint draws every shape in a fixed 128-unit coordinate space and scales the painter to the
 * requested size, so each size is a fresh rendering of the same picture rather than a shrunken
 * bitmap. AppIcon calls Paint once per size, which lets Qt pick the closest pixmap wherever the
 * icon is shown.
 */
#include "AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace tarvo {
namespace {

QPixmap Paint(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // One factor maps the 128-unit picture onto the pixmap; at size 32 the factor is 0.25, so the
    // body at x 8 with width 112 covers pixels 2 to 30.
    p.scale(size / 128.0, size / 128.0);
    p.setPen(Qt::NoPen);

    QLinearGradient body(0, 20, 0, 116);
    body.setColorAt(0, QColor(0x2f, 0x6f, 0xb3));
    body.setColorAt(1, QColor(0x1d, 0x4a, 0x7d));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(8, 20, 112, 96), 12, 12);

    const QColor light(0xd9, 0xe3, 0xee);
    p.setBrush(light);
    // Eight tabs 13 units apart: the first starts at x 14 and the last ends at 14 + 7 × 13 + 10 =
    // 115, inside the body's right edge at 120.
    for (int i = 0; i < 8; ++i) p.drawRoundedRect(QRectF(14 + i * 13, 8, 10, 16), 2, 2);

    p.setBrush(QColor(0x0c, 0x1d, 0x30));
    p.drawRoundedRect(QRectF(20, 36, 88, 52), 4, 4);
    const QColor green(0x5b, 0xe3, 0x7d);
    QPen curve(green, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(curve);
    p.setBrush(Qt::NoBrush);
    const QPointF points[] = {{24, 76}, {36, 70}, {46, 73}, {56, 56}, {66, 62},
                              {76, 46}, {86, 52}, {96, 42}, {104, 44}};
    // The screen's polyline is drawn with the round-capped pen, and the brush is cleared first so
    // the shape is not filled.
    p.drawPolyline(points, int(std::size(points)));

    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawEllipse(QPointF(28, 102), 5, 5);
    p.setBrush(QColor(0xf2, 0xb1, 0x34));
    p.drawEllipse(QPointF(44, 102), 5, 5);
    p.setBrush(light);
    p.drawRoundedRect(QRectF(60, 98, 48, 8), 4, 4);
    return pixmap;
}

}  // namespace

QIcon AppIcon() {
    QIcon icon;
    // Each size gets its own Paint call, so small sizes stay sharp instead of being scaled down
    // from 256.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(Paint(size));
    return icon;
}

}  // namespace tarvo
