// The password dialog.
#include <gtest/gtest.h>

#include <QPushButton>

#include "GuiTestSupport.h"
#include "ui/pages/PasswordForm.h"
#include "ui/toolkit/CrossEdit.h"

namespace tarvo {
namespace {

// The field starts at "0", inside its 0 to 999999 range, so clicking the default OK button with
// the text untouched must close the dialog as accepted rather than leave it open.
TEST(PasswordForm, AsksForACodeOfUpToSixDigits) {
    test::EnsureApplication();
    test::RecordingMessages messages;
    TPasswordForm form(nullptr, &messages);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("输入密码"));
    EXPECT_EQ(form.size(), QSize(252, 144));
    EXPECT_EQ(form.CrossEdit1->text(), "0");
    EXPECT_EQ(form.CrossEdit1->Minimum(), 0);
    EXPECT_EQ(form.CrossEdit1->Maximum(), 999999);
    EXPECT_EQ(form.OKBtn->text(), QStringLiteral("确定"));
    EXPECT_TRUE(form.OKBtn->isDefault());
    form.OKBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace tarvo
