/*
 * Gives the TDuplicateForm dialog its object name, title and starting size.
 */
#include "DuplicateForm.h"

namespace tarvo {

TDuplicateForm::TDuplicateForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DuplicateForm"));
    setWindowTitle(QStringLiteral("复制通道参数"));
    resize(400, 320);
}

}  // namespace tarvo
