#pragma once
// "分配地址" ("Assign address"): the address a module of the bus table is to
// take (a number, or the lowest free one) and the access code its address
// row needs (level 1). Widgets only: the commissioning controller runs the
// assignment.
#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tarvo {

class AssignDialog : public QDialog {
    Q_OBJECT
  public:
    // For the module at `from` described by `module` (a sentence);
    // `accessCode` as known (0: none yet).
    AssignDialog(uint8_t from, const QString& module, int32_t accessCode,
                 QWidget* parent = nullptr);

    // The target: 0 for the lowest free address.
    uint8_t Target() const;
    int32_t AccessCode() const;

    QCheckBox* NextFreeBox = nullptr;
    QSpinBox* TargetSpin = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QLabel* ModuleLabel = nullptr;
};

}  // namespace tarvo
