// The transaction record as the window keeps it, against the simulated
// module: the link's events in order through a link gone quiet and back and
// a port pulled and returned, and the transaction view showing them.
// With TARVO_SCREENSHOT_DIR set (under a real display with a CJK font) it
// also saves the log window with the view filtered to errors:
//   TARVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb \
//     xvfb-run -a -s "-screen 0 1600x900x24" build/tests/e2e/transaction_record_window_test
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTableView>

#include "connect_fixture.h"
#include "modbus/ModbusMaster.h"
#include "paramdb/ParamDb.h"
#include "ui/commlog/CommInfoForm.h"
#include "ui/commlog/TransactionModel.h"
#include "ui/commlog/TransactionView.h"
#include "ui/toolkit/ToggleSwitch.h"

namespace tarvo::test {
namespace {

class TransactionRecordWindow : public ConnectedWindow {
  protected:
    QString ConnectionText() const { return form->Connection().ConnectionLabel->text(); }
    // The link events written since `from`, in order.
    std::vector<LinkEvent> EventsSince(uint64_t from) const {
        std::vector<TransactionRecord> entries;
        form->Session().Master->Record().CopySince(from, &entries, SIZE_MAX);
        std::vector<LinkEvent> events;
        for (const TransactionRecord& r : entries)
            if (r.kind == RecordKind::LinkEvent) events.push_back(r.event);
        return events;
    }
    TransactionView& View() const { return *form->CommLog().Transactions; }
};

TEST_F(TransactionRecordWindow, TheLinksEventsInOrderThroughSilenceAndAPulledPort) {
    Start({});
    const uint64_t mark = form->Session().Master->Record().NextSequence();
    ASSERT_TRUE(Connect());
    const QString connected = ConnectionText();

    sim.Freeze();
    ASSERT_TRUE(PumpUntil([&] { return ConnectionText() == QStringLiteral("通讯中断"); }, 5000));
    sim.Resume();
    ASSERT_TRUE(PumpUntil([&] { return ConnectionText() == connected; }, 15000));

    ASSERT_TRUE(sim.Stop());
    ASSERT_TRUE(PumpUntil([&] { return ConnectionText() == QStringLiteral("端口已断开"); }, 3000));
    std::string error;
    ASSERT_TRUE(sim.Start({}, &error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return ConnectionText() == connected; }, 15000));
    EXPECT_TRUE(form->WaitIdle());

    // The vanished port's handle is closed when the port is opened again.
    using E = LinkEvent;
    EXPECT_EQ(EventsSince(mark),
              (std::vector<E>{E::PortOpened, E::LinkLost, E::LinkBack, E::PortVanished,
                              E::PortReturned, E::PortClosed, E::PortOpened}));
    // The view shows them as rows of their own.
    View().TakeNew();
    View().FunctionBox->setCurrentIndex(View().FunctionBox->findData(TransactionFilter::kLinkRows));
    EXPECT_EQ(View().Model()->rowCount(), 7);
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(TransactionRecordWindow, ScreenshotOfTheViewFilteredToErrors) {
    const QString folder = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "TARVO_SCREENSHOT_DIR not set";
    Start({"--bad-crc-every", "9", "--exception", "1060:2", "--stray-rate", "3"}, 2);
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    ShowPage(QStringLiteral("输入2"));  // its row at 1060 is refused
    Pump(3000);
    sim.Freeze();  // polling times out until the link is back
    Pump(2500);
    sim.Resume();
    Pump(2000);
    form->CommLog().ShowCommInfoChk->setChecked(true);
    View().PollingChk->setChecked(true);
    View().ErrorsOnlyChk->setChecked(true);
    Pump(700);
    EXPECT_GT(View().Model()->rowCount(), 0);
    View().Table->selectRow(View().Model()->rowCount() - 1);
    Pump(300);
    ASSERT_TRUE(
        form->CommLog().CommInfoFrm->grab().save(QDir(folder).filePath("transaction-errors.png")));
}

}  // namespace
}  // namespace tarvo::test
