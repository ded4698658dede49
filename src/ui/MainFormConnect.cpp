// Connecting to and identifying the module.
// PLACEHOLDER: the connecting work replaces these definitions.
#include "MainForm.h"
#include "toolkit/IMessages.h"

namespace tarvo {

void TMainForm::_OpenCommBtnClick() {
    ShowCommInfoChkClick();
    Messages().Information(this, QStringLiteral("尚未实现"));
}

int32_t TMainForm::IdentifyModule(uint8_t, const char*) {
    return 0;
}

}  // namespace tarvo
