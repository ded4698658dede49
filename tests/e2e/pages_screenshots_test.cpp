// Pictures of a connected tool for the documentation. Runs only when
// TARVO_SCREENSHOT_DIR names a folder, under a real display with a CJK font:
//   TARVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb \
//     xvfb-run -a -s "-screen 0 1280x800x24" build/tests/e2e/pages_screenshots_test
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "connect_fixture.h"
#include "language/AppLanguage.h"
#include "paramdb/ParamDb.h"
#include "ui/UiLanguage.h"
#include "ui/config/ConfigController.h"
#include "ui/toolkit/ToggleSwitch.h"

namespace tarvo::test {
namespace {

class ConnectedScreenshots : public ConnectedWindow {
  protected:
    void SetUp() override {
        folder = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
        if (folder.isEmpty()) GTEST_SKIP() << "TARVO_SCREENSHOT_DIR not set";
        ConnectedWindow::SetUp();
    }
    void Save(QWidget* w, const char* name) {
        Pump(300);
        ASSERT_TRUE(w->grab().save(QDir(folder).filePath(name)));
    }
    QString folder;
};

TEST_F(ConnectedScreenshots, PagesAtLevelFourAndLiveValues) {
    Start({"--off", "4", "--over", "7"});
    form->CommLog().ShowCommInfoChk->setChecked(false);
    form->resize(1100, 700);
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    Save(form.get(), "connected-pages.png");
    ASSERT_NE(ShowPage(QStringLiteral("输入2")), nullptr);
    Save(form->Pages().PageControl1, "input-page.png");
}

// The main window, a parameter page and the commissioning report in
// English, at the size of a 1366x768 laptop screen (the report's PDF is
// copied beside the pictures).
TEST_F(ConnectedScreenshots, MainWindowPageAndReportInEnglish) {
    struct Restore {
        ~Restore() { SwitchLanguage(Language::Chinese); }
    } restore;
    ASSERT_TRUE(SwitchLanguage(Language::English));
    ScriptedFileDialogs files;
    options.fileDialogs = &files;
    Start({"--off", "4", "--over", "7", "--set", "518=23"});
    form->CommLog().ShowCommInfoChk->setChecked(false);
    form->resize(1366, 700);
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    ASSERT_NE(ShowPage(QStringLiteral("Input 1")), nullptr);
    Save(form.get(), "main-window-en.png");
    Save(form->Pages().PageControl1, "input-page-en.png");
    const QString report = QDir(folder).filePath("report-en.pdf");
    QFile::remove(report);
    files.answer = report;
    form->Config().ReportBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_TRUE(QFile::exists(report));
}

}  // namespace
}  // namespace tarvo::test
