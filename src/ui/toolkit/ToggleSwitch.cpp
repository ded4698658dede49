/*
 * Draws a checkable button as a rounded track with a sliding knob, followed by the on or off text.
 * onText_ and offText_ hold both texts. UpdateText copies the one that matches the state into the
 * button's text, and it runs at construction, on every toggle and from SetTexts. sizeHint reserves
 * room for the wider of the two texts, so the layout keeps the same width when the state flips.
 */
#include "ToggleSwitch.h"

#include <QPainter>

namespace tarvo {
namespace {
constexpr int kTrackWidth = 44;
constexpr int kTrackHeight = 22;
constexpr int kGap = 8;
}  // namespace

ToggleSwitch::ToggleSwitch(const QString& onText, const QString& offText, QWidget* parent)
    : QAbstractButton(parent), onText_(onText), offText_(offText) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::toggled, this, &ToggleSwitch::UpdateText);
    // A checkable QAbstractButton starts unchecked, so the off text must be put in place here,
    // before any toggled signal arrives.
    UpdateText(false);
}

void ToggleSwitch::UpdateText(bool on) {
    setText(on ? onText_ : offText_);
    // After SetTexts the wider text may have changed, so the layout has to read sizeHint again.
    updateGeometry();
    update();
}

void ToggleSwitch::SetTexts(const QString& onText, const QString& offText) {
    onText_ = onText;
    offText_ = offText;
    UpdateText(isChecked());
}

QSize ToggleSwitch::sizeHint() const {
    const QFontMetrics fm(font());
    const int textWidth = std::max(fm.horizontalAdvance(onText_), fm.horizontalAdvance(offText_));
    // The height is that of the track or of a text line, whichever is taller.
    return {kTrackWidth + kGap + textWidth + 4, std::max(kTrackHeight, fm.height()) + 4};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(1, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
    const QColor on(46, 160, 67);
    const QColor off(170, 170, 170);
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? (isChecked() ? on : off) : off.lighter(130));
    p.drawRoundedRect(track, kTrackHeight / 2.0, kTrackHeight / 2.0);
    const qreal knob = kTrackHeight - 4;
    // The knob is 18 px across with a 2 px inset. The track runs from 1 to 45, so a checked knob
    // starts at 45 - 18 - 2 = 25 and an unchecked one at 3.
    const qreal x = isChecked() ? track.right() - knob - 2 : track.left() + 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect textRect(kTrackWidth + kGap, 0, width() - kTrackWidth - kGap, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-1, -1, 1, 1), kTrackHeight / 2.0, kTrackHeight / 2.0);
    }
}

}  // namespace tarvo
