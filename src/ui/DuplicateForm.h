#pragma once
// TDuplicateForm: the channel parameter duplication dialog. PLACEHOLDER: only
// the window exists; the duplication work builds its controls.
#include <QDialog>

namespace tarvo {

class TDuplicateForm : public QDialog {
    Q_OBJECT
  public:
    explicit TDuplicateForm(QWidget* parent = nullptr);
};

}  // namespace tarvo
