#pragma once
// A two-state switch showing one text when on and another when off. Only a
// click by the user (or click()) emits clicked(); setting the state from code
// changes the switch alone.
#include <QAbstractButton>

namespace tarvo {

class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
  public:
    ToggleSwitch(const QString& onText, const QString& offText, QWidget* parent = nullptr);

    // The texts again (another language); the state stays.
    void SetTexts(const QString& onText, const QString& offText);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void UpdateText(bool on);

    QString onText_;
    QString offText_;
};

}  // namespace tarvo
