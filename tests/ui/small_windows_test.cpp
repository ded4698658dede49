// The password dialog and the settings file location.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cstdlib>

#include "GuiTestSupport.h"
#include "ui/PasswordForm.h"
#include "ui/SettingsLocation.h"
#include "ui/toolkit/CrossEdit.h"

namespace tarvo {
namespace {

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

TEST(SettingsLocation, BesideTheExecutableWhenWritableElseTheUsersConfigFolder) {
    test::ScratchFolder dir;
    const std::string exe = dir.File("tarvo-max");
    EXPECT_EQ(DefaultSettingsPath(exe), dir.File("tarvo-max.ini"));

    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir.File("xdg").c_str(), 1);
    // A folder that does not exist cannot be written, even by root.
    EXPECT_EQ(DefaultSettingsPath("/nonexistent/tarvo/bin/tarvo-max"),
              dir.File("xdg/tarvo-max/tarvo-max.ini"));
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace tarvo
