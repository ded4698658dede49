// Unlocking and the parameter pages.
// PLACEHOLDER: the parameter pages work replaces these definitions.
#include "MainForm.h"
#include "toolkit/IMessages.h"

namespace tarvo {

void TMainForm::SetPasswordBtnClick() {
    Messages().Information(this, QStringLiteral("尚未实现"));
}

void TMainForm::PageControl1Change() {
    if (!PagesReady) return;
}

void TMainForm::FillParamPage(QWidget*) {}

}  // namespace tarvo
