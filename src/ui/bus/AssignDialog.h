#pragma once
// "分配地址" ("Assign address"): the address a module of the bus table is to
// take (a number, or the lowest free one), or none to keep it; the rate and
// parity to move it to, if any; and the access code those rows need (the
// address level 1, the rate and parity level 3). Widgets only: the
// commissioning controller runs the assignment and the move.
#include <QDialog>
#include <cstdint>
#include <optional>

#include "module/Parity.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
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

    // Whether the address is to change; the target, 0 for the lowest free
    // address.
    bool ChangesAddress() const;
    uint8_t Target() const;
    // The rate to move to, 0 to keep it; the parity, none to keep it.
    uint32_t Rate() const;
    std::optional<Parity> NewParity() const;
    int32_t AccessCode() const;

    QGroupBox* AddressBox = nullptr;  // ticked: the address changes
    QCheckBox* NextFreeBox = nullptr;
    QSpinBox* TargetSpin = nullptr;
    QComboBox* RateBox = nullptr;    // "不变", then the rates
    QComboBox* ParityBox = nullptr;  // "不变", then the parities as the settings page lists them
    QLineEdit* CodeEdit = nullptr;
    QLabel* ModuleLabel = nullptr;
};

}  // namespace tarvo
