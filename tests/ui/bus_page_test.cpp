// The bus table keeps its counts readable as they grow: a column sized for
// "99" answers widens when they pass 100 instead of showing "…".

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include "GuiTestSupport.h"
#include "module/BusModule.h"
#include "ui/bus/BusPage.h"

namespace tarvo::test {
namespace {

TEST(BusPage, ACountThatGainsDigitsIsShownWhole) {
    EnsureApplication();
    BusPage page;
    page.resize(1366, 700);
    page.show();
    BusModule module;
    module.info.slave = 3;
    module.info.channelCount = 8;
    module.info.firmware = 136;
    page.AddModule(module);
    page.ShowFigures(0, BusSlaveFigures{7, 0, 0, 11.0, 13.0});
    page.ShowFigures(0, BusSlaveFigures{1234567, 1234567, 1234567, 11.0, 13.0});
    const QFontMetrics metrics(page.BusTable->font());
    for (const int column : {BusPage::kAnswers, BusPage::kTimeouts, BusPage::kCrcErrors}) {
        SCOPED_TRACE(column);
        EXPECT_GE(page.BusTable->columnWidth(column), metrics.horizontalAdvance("1234567"));
    }
}

}  // namespace
}  // namespace tarvo::test
