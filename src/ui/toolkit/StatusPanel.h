#pragma once
// The status panel the master writes to: a caption on a coloured background.
#include <QLabel>

#include "modbus/MasterSinks.h"

namespace tarvo {

class StatusPanel : public QLabel, public IStatusPanel {
    Q_OBJECT
  public:
    explicit StatusPanel(const QString& caption, QWidget* parent = nullptr);

    void ShowStatus(const std::string& caption, Colour colour) override;
    QColor BackgroundColour() const;
};

// The Qt colour of a master colour; the button face is taken from `palette`.
QColor ToQColor(Colour colour, const QPalette& palette);

}  // namespace tarvo
