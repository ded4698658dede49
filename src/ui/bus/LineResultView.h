#pragma once
// The result of a run over several modules (a file applied, a check against
// a file): one row per module (address, identity, result, written and
// confirmed or differences, why), and below it the parameters behind each
// result that is not clean: a check's differences (file value against
// module value) and an incomplete module's writes that were not confirmed.
// Widgets only: the commissioning controller hands it the outcomes.
#include <QDialog>
#include <vector>

#include "module/LineApply.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvo {

class LineResultView : public QDialog {
    Q_OBJECT
  public:
    enum class Run { Apply, Check };
    // The modules table's columns.
    enum Column {
        kAddress,
        kIdentity,
        kResult,
        kWritten,
        kConfirmed,
        kDiffering,
        kDetail,
        kColumns
    };
    // The parameters table's columns.
    enum ParamColumn { kParamAddress, kParamName, kFileValue, kModuleValue, kParamColumns };

    explicit LineResultView(QWidget* parent = nullptr);

    // `fileName` as the user chose it; `linkName` names the line in
    // failures (LinkName).
    void Show(Run run, const QString& fileName, const std::vector<LineModuleOutcome>& outcomes,
              const std::string& linkName);

    QLabel* SummaryLabel = nullptr;
    QTableWidget* ModulesTable = nullptr;
    QLabel* ParamsLabel = nullptr;
    QTableWidget* ParamsTable = nullptr;
    // "保存批次记录…": shown by the controller when it can save one.
    QPushButton* SaveRecordBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

  private:
    void AddModule(Run run, const LineModuleOutcome& outcome, const std::string& linkName);
    void AddParam(uint8_t address, const std::string& name, const std::string& fileValue,
                  const std::string& moduleValue);
};

}  // namespace tarvo
