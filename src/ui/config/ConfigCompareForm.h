#pragma once
// The table of differences between two configurations (the module against a
// file, or two files), with an export of the table as CSV. Shows "无差异"
// when there is none.
#include <QDialog>
#include <QString>
#include <vector>

#include "module/ConfigCompare.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvo {

class FileChooser;
class IMessages;

class TConfigCompareForm : public QDialog {
    Q_OBJECT
  public:
    TConfigCompareForm(FileChooser* files, IMessages* messages, QWidget* parent = nullptr);

    // Fills the table; `leftTitle` and `rightTitle` head the value columns
    // ("仪表中的值", "文件中的值").
    void Show(const std::vector<ConfigDifference>& differences, const QString& leftTitle,
              const QString& rightTitle);

    // Asks for a file name and writes the table there as CSV.
    void ExportCsvBtnClick();

    QTableWidget* Table() const { return table_; }
    QLabel* SummaryLabel() const { return summary_; }
    QPushButton* ExportCsvBtn() const { return exportBtn_; }

  private:
    FileChooser* files_;
    IMessages* messages_;
    QLabel* summary_;
    QTableWidget* table_;
    QPushButton* exportBtn_;
    std::vector<ConfigDifference> differences_;
    QString leftTitle_;
    QString rightTitle_;
};

}  // namespace tarvo
