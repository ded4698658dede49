/*
 * Shows the master's status as the label text on a filled background. Each call sets the palette's
 * Window colour, which the label paints behind its text.
 */
#include "StatusPanel.h"

namespace tarvo {

QColor ToQColor(Colour colour, const QPalette& palette) {
    // The button face is resolved against the palette at each call, not stored.
    if (colour.buttonFace) return palette.color(QPalette::Button);
    return QColor(colour.r, colour.g, colour.b);
}

StatusPanel::StatusPanel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // Starts on the button face, so the panel looks neutral before the first status.
    ShowStatus(caption.toStdString(), Colour::ButtonFace());
}

void StatusPanel::ShowStatus(const std::string& caption, Colour colour) {
    setText(QString::fromStdString(caption));
    QPalette p = palette();
    // The autoFillBackground set in the constructor makes the label paint its Window role, so this
    // role carries the status colour.
    p.setColor(QPalette::Window, ToQColor(colour, QWidget::palette()));
    setPalette(p);
}

QColor StatusPanel::BackgroundColour() const {
    return palette().color(QPalette::Window);
}

}  // namespace tarvo
