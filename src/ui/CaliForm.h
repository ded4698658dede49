#pragma once
// TCaliForm: the calibration dialog. PLACEHOLDER: only the window exists; the
// calibration procedure builds its controls.
#include <QDialog>

namespace tarvo {

class TCaliForm : public QDialog {
    Q_OBJECT
  public:
    explicit TCaliForm(QWidget* parent = nullptr);
};

}  // namespace tarvo
