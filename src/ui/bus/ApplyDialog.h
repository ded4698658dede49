#pragma once
// The question before a file is written to the ticked modules of the bus
// table: which file, how many modules and which, that the communication
// rows are left out unless ticked (they would put every module at the
// file's one address), and the access code the writes need. Widgets only.
#include <QDialog>
#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tarvo {

class ApplyDialog : public QDialog {
    Q_OBJECT
  public:
    ApplyDialog(const QString& fileName, const std::vector<uint8_t>& addresses, int32_t accessCode,
                QWidget* parent = nullptr);

    bool IncludeLineRows() const;
    int32_t AccessCode() const;

    QLabel* QuestionLabel = nullptr;
    QCheckBox* LineRowsBox = nullptr;
    QLineEdit* CodeEdit = nullptr;
};

}  // namespace tarvo
