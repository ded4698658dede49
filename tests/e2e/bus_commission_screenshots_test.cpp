// Pictures of commissioning from the bus table on a 1366x768 screen in both
// languages, for the documents: the assign dialog, a file applied to four
// modules with module 2 fallen silent half way (incomplete, its writes
// listed), and the check against the same file naming module 2's
// differences. Made only when TARVO_SCREENSHOT_DIR names a folder:
//   TARVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a
//     -s "-screen 0 1366x768x24" build/tests/e2e/bus_commission_screenshots_test

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include "connect_fixture.h"
#include "language/AppLanguage.h"
#include "support/ConfigSample.h"
#include "ui/UiLanguage.h"
#include "ui/bus/ApplyDialog.h"
#include "ui/bus/AssignDialog.h"
#include "ui/bus/BusController.h"
#include "ui/bus/BusPage.h"
#include "ui/bus/LineResultView.h"
#include "ui/session/OperationRunner.h"

namespace tarvo::test {
namespace {

class BusCommissionScreenshots : public ConnectedWindow {};

TEST_F(BusCommissionScreenshots, AssignApplyWithOneIncompleteAndTheCheck) {
    const QString shots = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "TARVO_SCREENSHOT_DIR names no folder";
    ScriptedFileDialogs dialogs;
    options.fileDialogs = &dialogs;
    ConfigSnapshot file = SmallSnapshot();
    file.params.pop_back();  // the communication row
    file.params[0].value = 0.5;
    file.params[2].value = 7;
    const QString path = QString::fromStdString(dir.File("cabinet-3.tarvo.json"));
    ConfigFileError error;
    ASSERT_EQ(WriteConfigFile(path, file, &error), kConfigOk);
    dialogs.openAnswer = {path};

    for (Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(LanguageCode(language));
        QString shot;  // the picture the next dialog is for
        const auto grab = [&] {
            Pump(300);
            EXPECT_TRUE(form->screen()->grabWindow(0).save(
                QDir(shots).filePath(shot.arg(LanguageCode(language)))));
        };
        options.runDialog = [&](QDialog* dialog) {
            dialog->show();
            if (auto* apply = qobject_cast<ApplyDialog*>(dialog)) {
                apply->CodeEdit->setText(QStringLiteral("4004"));
                return int(QDialog::Accepted);
            }
            if (qobject_cast<AssignDialog*>(dialog) || qobject_cast<LineResultView*>(dialog))
                grab();
            return int(QDialog::Rejected);
        };
        Start({"--module", "1", "--module", "2,delay=150", "--module", "3", "--module", "4"});
        SwitchLanguage(language);
        form->setGeometry(form->screen()->availableGeometry().adjusted(0, 30, 0, 0));
        form->Bus().SweepFirstByteMs = 400;  // module 2 answers late
        form->Bus().BusAddressEdit->setText("1-4");
        form->Bus().ScanBusBtn->click();
        ASSERT_TRUE(form->WaitIdle(60000));
        BusPage& page = *form->Bus().Page;
        ASSERT_EQ(page.BusTable->rowCount(), 4);
        Pump(1000);

        shot = QStringLiteral("bus-assign-%1.png");
        page.BusTable->selectRow(0);
        page.AssignBtn->click();

        bool silenced = false;
        const auto connection = QObject::connect(
            form->Runner(), &OperationRunner::Progress, form.get(), [&](const QString& text) {
                const QString writing = language == Language::Chinese
                                            ? QStringLiteral("（地址2）：正在写入")
                                            : QStringLiteral("(address 2): Writing");
                if (!silenced && text.contains(writing)) silenced = sim.Command("silent 2");
            });
        shot = QStringLiteral("bus-apply-%1.png");
        page.ApplyBtn->click();
        ASSERT_TRUE(form->WaitIdle(60000));
        QObject::disconnect(connection);
        EXPECT_TRUE(silenced);

        ASSERT_TRUE(sim.Command("back 2"));
        shot = QStringLiteral("bus-check-%1.png");
        page.CheckBtn->click();
        ASSERT_TRUE(form->WaitIdle(60000));

        form->close();
        form.reset();
        sim.Stop();
        SwitchLanguage(Language::Chinese);
    }
}

}  // namespace
}  // namespace tarvo::test
