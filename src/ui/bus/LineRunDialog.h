#pragma once
// The question before a file goes to the ticked modules of the bus table,
// written ("应用配置文件…") or compared ("与文件比较…"): which file, how many
// modules and which, and the access code the run needs (the rows a module
// shows, and writes, depend on its level). Before writing it also says that
// the communication rows are left out unless ticked: they would put every
// module at the file's one address. Widgets only.
#include <QDialog>
#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarvo {

class LineRunDialog : public QDialog {
    Q_OBJECT
  public:
    // `write`: the file is to be applied; else compared.
    LineRunDialog(bool write, const QString& fileName, const std::vector<uint8_t>& addresses,
                  int32_t accessCode, QWidget* parent = nullptr);

    bool IncludeLineRows() const;
    int32_t AccessCode() const;

    QLabel* QuestionLabel = nullptr;
    QCheckBox* LineRowsBox = nullptr;  // hidden for a comparison
    QLineEdit* CodeEdit = nullptr;
};

}  // namespace tarvo
