#pragma once
// TPasswordForm: asks for the access code that unlocks the parameter pages.
#include <QDialog>

class QPushButton;

namespace tarvo {

class CrossEdit;
class IMessages;

class TPasswordForm : public QDialog {
    Q_OBJECT
  public:
    explicit TPasswordForm(QWidget* parent = nullptr, IMessages* messages = nullptr);

    CrossEdit* CrossEdit1;
    QPushButton* OKBtn;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void RetranslateUi();
};

}  // namespace tarvo
