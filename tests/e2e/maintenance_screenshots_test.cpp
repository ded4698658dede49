// Pictures of the duplication and calibration dialogs in use against the
// simulated module. Runs only when TARVO_SCREENSHOT_DIR names a folder, under
// a real display with a CJK font:
//   TARVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb \
//     xvfb-run -a -s "-screen 0 1280x800x24" build/tests/e2e/maintenance_screenshots_test
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

#include "language/AppLanguage.h"
#include "maintenance_fixture.h"
#include "ui/UiLanguage.h"
#include "ui/toolkit/CrossEdit.h"

namespace tarvo::test::maint {
namespace {

// Saves grabs of the dialogs into the folder named by TARVO_SCREENSHOT_DIR; each picture is taken
// from inside the dialog's own event loop, while the dialog is still open.
class MaintenanceScreenshots : public MaintenanceFixture {
  protected:
    void SetUp() override {
        folder = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
        // GTEST_SKIP here ends SetUp early, so the base SetUp never runs, no application object is
        // made and the test body is skipped.
        if (folder.isEmpty()) GTEST_SKIP() << "TARVO_SCREENSHOT_DIR not set";
        MaintenanceFixture::SetUp();
    }
    void Save(QWidget* w, const char* name) {
        // Five passes of the event loop let pending layout and paint work land before the grab, so
        // the picture shows the current state and not the previous one.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        // EXPECT rather than ASSERT: a file that cannot be written fails the test, but the dialog
        // is still driven on and closed.
        EXPECT_TRUE(w->grab().save(QDir(folder).filePath(name)));
    }
    QString folder;
};

TEST_F(MaintenanceScreenshots, DuplicationAndCalibrationDialogs) {
    Start();
    WhenShown(
        duplicate, [] { return true; },
        [this] {
            duplicate->SourceEdit->setText(QStringLiteral("2"));
            // Source channel 2 with destinations 1 and 3 ticked, so the picture shows a filled-in
            // form rather than an empty one.
            for (int i : {0, 2}) duplicate->DestListBox->item(i)->setCheckState(Qt::Checked);
            // The grab comes before OK, because OK starts the copy and ends the dialog.
            Save(duplicate, "duplicate-dialog.png");
            duplicate->OKBtn->click();
        });
    form->Maintenance().DuplicateBtn->setEnabled(true);
    form->Maintenance().DuplicateBtn->click();
    EXPECT_TRUE(form->WaitIdle());  // the copy runs off the window's thread

    // Waits until the dialog has a reading and RichEdit1 exists, then gives it another 1.5 s so
    // live values appear before the picture is taken.
    WhenShown(
        cali, [this] { return cali->HasReading() && cali->RichEdit1 != nullptr; },
        [this] {
            // With cali as the context object, the timer's lambda is dropped if the dialog is
            // destroyed before it fires.
            QTimer::singleShot(1500, cali, [this] {
                Save(cali, "calibration-dialog.png");
                // Abort ends the dialog, so CalibrateParam returns and WaitIdle can see the window
                // idle.
                cali->AbortBtn->click();
            });
        });
    form->CalibrateParam(4120, 4098, QStringLiteral("标定10Ω--RL"), QStringLiteral("AD码值"), 0);
    EXPECT_TRUE(form->WaitIdle());
}

TEST_F(MaintenanceScreenshots, CalibrationDialogInEnglish) {
    // The destructor switches back to Chinese on every way out of the test, failed ASSERTs
    // included, so later tests in the same process see the Chinese texts they compare against.
    struct Restore {
        ~Restore() { SwitchLanguage(Language::Chinese); }
    } restore;
    ASSERT_TRUE(SwitchLanguage(Language::English));
    Start();
    WhenShown(
        cali, [this] { return cali->HasReading() && cali->RichEdit1 != nullptr; },
        [this] {
            QTimer::singleShot(1500, cali, [this] {
                Save(cali, "calibration-dialog-en.png");
                cali->AbortBtn->click();
            });
        });
    // The caption goes through the dialog's own translation context, so under English it is the
    // translated text and not the Chinese source string.
    form->CalibrateParam(4120, 4098, QStringLiteral("Calibrate 10 Ω--RL"),
                         QCoreApplication::translate("tarvo::TCaliForm", "AD码值"), 0);
    EXPECT_TRUE(form->WaitIdle());
}

}  // namespace
}  // namespace tarvo::test::maint
