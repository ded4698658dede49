// Channel parameter duplication and calibration.
// PLACEHOLDER: the duplication and calibration work replaces these definitions.
#include "MainForm.h"
#include "toolkit/IMessages.h"

namespace tarvo {

void TMainForm::DuplicateBtnClick() {
    Messages().Information(this, QStringLiteral("尚未实现"));
}

void TMainForm::CalibrateParam(uint16_t, uint16_t, const QString&, const QString&, uint8_t) {
    Messages().Information(this, QStringLiteral("尚未实现"));
}

}  // namespace tarvo
