// Pictures of the bus view on a 1366x768 screen in both languages, for the
// documents: a line of eight modules (two more at address 9, so a CRC note
// under the table) of which, once found, one falls silent and one gets a
// twin at its address; one module opened from its row; then the line pulled
// away (the simulator stopped).
// Made only when TARVO_SCREENSHOT_DIR names a folder:
//   TARVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a
//     -s "-screen 0 1366x768x24" build/tests/e2e/bus_screenshots_test

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>

#include "connect_fixture.h"
#include "language/AppLanguage.h"
#include "paramdb/ParamDb.h"
#include "ui/UiLanguage.h"
#include "ui/bus/BusController.h"
#include "ui/bus/BusPage.h"
#include "ui/toolkit/CrossEdit.h"

namespace tarvo::test {
namespace {

class BusScreenshots : public ConnectedWindow {};

TEST_F(BusScreenshots, EightModulesOneSilentAndTheLinePulledAway) {
    const QString shots = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "TARVO_SCREENSHOT_DIR names no folder";
    for (Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(LanguageCode(language));
        std::vector<std::string> line = {"--module", "1,firmware=134,off=3", "--module",
                                         "2,firmware=136"};
        for (int a = 3; a <= 8; ++a) line.insert(line.end(), {"--module", std::to_string(a)});
        line.insert(line.end(), {"--module", "9", "--module", "9"});
        Start(line);
        SwitchLanguage(language);
        form->setGeometry(form->screen()->availableGeometry().adjusted(0, 30, 0, 0));
        Pump(100);
        const auto shoot = [&](const char* name) {
            Pump(1500);
            EXPECT_TRUE(form->screen()->grabWindow(0).save(
                QDir(shots).filePath(QString::fromLatin1(name).arg(LanguageCode(language)))));
        };
        form->Bus().SweepFirstByteMs = 80;  // a loaded machine must not miss a module
        form->Bus().BusAddressEdit->setText("1-12");
        form->Bus().ScanBusBtn->click();
        ASSERT_TRUE(form->WaitIdle(60000));
        ASSERT_EQ(form->Bus().Page->BusTable->rowCount(), 8);
        ASSERT_TRUE(PumpUntil(
            [&] { return !form->Bus().Page->ValuesTable->item(7, 8)->text().isEmpty(); }, 10000));
        ASSERT_TRUE(sim.Command("silent 5"));
        ASSERT_TRUE(sim.Command("add 8"));
        const auto state = [&](int row) {
            return form->Bus().Page->BusTable->item(row, BusPage::kState)->text();
        };
        ASSERT_TRUE(PumpUntil(
            [&] {
                return form->Bus().Page->BusTable->item(4, BusPage::kState)->foreground() ==
                           QBrush(Qt::red) &&
                       form->Bus().Page->BusTable->item(7, BusPage::kState)->foreground() ==
                           QBrush(Qt::red);
            },
            10000))
            << state(4).toStdString() << " / " << state(7).toStdString();
        shoot("bus-table-%1.png");
        // A module opened from its row: its pages and values, with "返回总线"
        // in the bottom bar, the whole window on the screen.
        form->Bus().OpenModule(1);
        Unlock(AccessCode(0, 3));
        ASSERT_TRUE(PumpUntil([&] { return !MeasurementCell(1, 1).isEmpty(); }, 5000));
        EXPECT_TRUE(form->screen()->availableGeometry().contains(form->frameGeometry()));
        shoot("bus-module-open-%1.png");
        form->Bus().BackToBusBtn->click();
        sim.Stop();
        // Each module's read waits out the time-out once: a round of eight.
        const QString silentWord = state(4).left(3);
        ASSERT_TRUE(PumpUntil(
            [&] {
                for (int r = 0; r < 8; ++r)
                    if (!state(r).startsWith(silentWord)) return false;
                return true;
            },
            20000))
            << [&] {
                   std::string states;
                   for (int r = 0; r < 8; ++r) states += state(r).toStdString() + " | ";
                   return states;
               }();
        shoot("bus-table-pulled-%1.png");
        form->close();
        form.reset();
        SwitchLanguage(Language::Chinese);
    }
}

}  // namespace
}  // namespace tarvo::test
