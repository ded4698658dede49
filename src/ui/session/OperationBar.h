#pragma once
// The busy bar of the main window: what the operation under way is doing,
// how far it has got, and "取消". Shown only while an operation runs.
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tarvo {

class OperationRunner;

class OperationBar : public QWidget {
    Q_OBJECT
  public:
    OperationBar(OperationRunner* runner, QWidget* parent = nullptr);

    QLabel* TextLabel;
    QProgressBar* Progress;
    QPushButton* CancelBtn;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void RetranslateUi();
    void OnBusyChanged(bool busy);
    void OnProgress(const QString& text, int step, int steps);

    OperationRunner* runner_;
};

}  // namespace tarvo
