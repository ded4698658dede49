/*
 * Gives the TCaliForm dialog its object name, title and initial size.
 */
#include "CaliForm.h"

namespace tarvo {

TCaliForm::TCaliForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CaliForm"));
    setWindowTitle(QStringLiteral("AD码值"));
    resize(771, 458);
}

}  // namespace tarvo
