// The bus table keeps its counts readable as they grow: a column sized for
// "99" answers widens when they pass 100 instead of showing "…".

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include "GuiTestSupport.h"
#include "modbus/Modbus.h"
#include "modbus/RecordStats.h"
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
    // The counts of address 3 grow from one digit to six.
    RecordStats stats;
    const auto add = [&stats](int times, int32_t result) {
        TransactionRecord record;
        record.slave = 3;
        record.result = result;
        record.responseMicros = result == kResultTimeout ? kNoTime : 11000;
        for (int i = 0; i < times; ++i) stats.Add(record);
    };
    add(7, 0);
    page.ShowFigures(0, stats, 3);
    add(123456 - 7, 0);
    add(123456, kResultTimeout);
    add(123456, kResultCrc);
    page.ShowFigures(0, stats, 3);
    const QFontMetrics metrics(page.BusTable->font());
    for (const int column : {BusPage::kAnswers, BusPage::kTimeouts, BusPage::kCrcErrors}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(page.BusTable->item(0, column)->text(), "123456");
        EXPECT_GE(page.BusTable->columnWidth(column), metrics.horizontalAdvance("123456"));
    }
}

}  // namespace
}  // namespace tarvo::test
