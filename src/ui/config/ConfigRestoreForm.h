#pragma once
// Restoring a file: the differences the restore would write, those it will
// not write and why, the warnings (another firmware), the line settings the
// module will have afterwards, and the "包括标定数据" tick (off by default:
// calibration belongs to one unit). Pressing "写入" asks "确认写入N个参数？".
#include <QDialog>
#include <functional>

#include "module/ConfigRestore.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvo {

class TConfigRestoreForm : public QDialog {
    Q_OBJECT
  public:
    // Makes the plan for a state of the tick (PlanRestore over snapshots read
    // once, so ticking sends nothing).
    using Planner = std::function<RestorePlan(bool includeCalibration)>;
    // Asks the user a yes/no question; true for yes.
    using Confirm = std::function<bool(QWidget* parent, const QString& text)>;

    TConfigRestoreForm(Planner planner, Confirm confirm, QWidget* parent = nullptr);

    // The plan accepted by "写入" (valid after the dialog was accepted).
    const RestorePlan& Plan() const { return plan_; }

    QCheckBox* CalibrationChk() const { return calibrationChk_; }
    QPushButton* WriteBtn() const { return writeBtn_; }
    QTableWidget* Table() const { return table_; }
    QLabel* NoteLabel() const { return note_; }

    void WriteBtnClick();

  private:
    void Replan();

    Planner planner_;
    Confirm confirm_;
    RestorePlan plan_;
    QLabel* note_;
    QTableWidget* table_;
    QCheckBox* calibrationChk_;
    QPushButton* writeBtn_;
};

}  // namespace tarvo
