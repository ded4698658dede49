// The window while module work runs off its thread, against the simulated
// module: "取消" during a page fill, a silent module ending a fill at its
// first time-out, the connection state in the bottom bar through a link gone
// quiet and back and a port that vanished and came back. The simulator's
// request record and the communication log are the oracles of what was sent.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "connect_fixture.h"
#include "paramdb/ParamDb.h"
#include "ui/commlog/CommInfoForm.h"
#include "ui/pages/ParamPage.h"
#include "ui/session/OperationBar.h"
#include "ui/toolkit/LogView.h"
#include "ui/toolkit/ParamGrid.h"

namespace tarvo::test {
namespace {

class OperationsWindow : public ConnectedWindow {
  protected:
    QPushButton* CancelButton() const {
        return form->findChild<QPushButton*>(QStringLiteral("OperationCancelBtn"));
    }
    QString ConnectionText() const { return form->Connection().ConnectionLabel->text(); }
    // The strip's text keeps the window's 14 px through every state.
    int ConnectionPixels() const {
        return QFontInfo(form->Connection().ConnectionLabel->font()).pixelSize();
    }
    int SentSince(int logLine) const {
        const QStringList lines = form->CommLog().CommInfoFrm->RichEdit1->toPlainText().split('\n');
        int sent = 0;
        for (int i = logLine; i < lines.size(); ++i) sent += lines[i].startsWith("TX:");
        return sent;
    }
    int LogLines() const { return form->CommLog().CommInfoFrm->RichEdit1->LineCount(); }
    // Every live value, channels and cold junctions alike, grey or none of them.
    bool ValuesGrey() const {
        int grey = 0;
        const int rows = form->Measurement().MeasurementGrid->rowCount() - 1;
        for (int r = 1; r <= rows; ++r) {
            const QTableWidgetItem* item = form->Measurement().MeasurementGrid->item(r, 1);
            grey += item && item->foreground().color() == QColor(Qt::gray);
        }
        EXPECT_TRUE(grey == 0 || grey == rows) << grey << " of " << rows << " values grey";
        return rows > 0 && grey == rows;
    }
};

TEST_F(OperationsWindow, CancelDuringAFillSendsNothingMoreAndResumesPolling) {
    Start({"--delay", "15"});
    ASSERT_TRUE(Connect());
    size_t mark = 0;
    bool barShown = false;
    // The busy bar has its room kept: nothing moves when it shows.
    const int pagesHeight = form->Pages().PageControl1->height();
    int pagesHeightBusy = 0;
    QTimer::singleShot(250, form.get(), [&] {
        ASSERT_TRUE(form->Filling());
        barShown = CancelButton()->isVisible();
        pagesHeightBusy = form->Pages().PageControl1->height();
        mark = RecordSize();
        CancelButton()->click();
    });
    Unlock(AccessCode(0, 3));
    EXPECT_TRUE(barShown);
    EXPECT_EQ(pagesHeightBusy, pagesHeight);
    ASSERT_GT(mark, 0u);
    // At most the transaction under way when "取消" was pressed.
    EXPECT_LE(Foreground(mark).size(), 1u);
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_FALSE(form->Filling());
    EXPECT_FALSE(CancelButton()->isVisible());
    EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());
    EXPECT_TRUE(form->Pages().SetPasswordBtn->isEnabled());
    // The page was left where the cancel found it.
    ParamGrid* grid = Page(QStringLiteral("输入1"))->Grid();
    EXPECT_TRUE(grid->rowCount() <= 1 || grid->CellText(2, grid->rowCount() - 1).isEmpty());
}

TEST_F(OperationsWindow, CancelWhileAPollingCycleRunsOutItsRetriesEndsAtOnce) {
    // A silent module: each polling cycle now lasts five time-outs, and an
    // operation waits for the cycle under way before it may send.
    Start({}, 4);
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    messages.calls.clear();
    sim.Freeze();
    Pump(500);
    const size_t mark = RecordSize();
    form->Pages().PageControl1->setCurrentWidget(Page(QStringLiteral("输入2")));
    ASSERT_TRUE(form->Filling());
    Pump(200);
    QElapsedTimer clock;
    clock.start();
    CancelButton()->click();
    ASSERT_TRUE(form->WaitIdle(10000));
    // Well before the cycle's five seconds were out.
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_TRUE(Foreground(mark).empty());
    EXPECT_TRUE(messages.calls.empty());
    sim.Resume();
}

TEST_F(OperationsWindow, ASilentModuleEndsTheFillAtItsFirstTimeout) {
    Start({}, 0);
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    messages.calls.clear();
    sim.Freeze();
    const int line = LogLines();
    // Eleven rows would cost eleven time-outs; the fill gives up after one.
    ShowPage(QStringLiteral("输入2"));
    EXPECT_EQ(SentSince(line), 1);
    EXPECT_EQ(messages.calls, (std::vector<Message>{{Message::Error, kReadError}}));
    EXPECT_FALSE(form->Filling());
    sim.Resume();
}

TEST_F(OperationsWindow, TheIndicatorShowsTheModuleAndALinkGoneQuietAndBack) {
    Start({"--identity", "KVT742-8AI-136"});
    EXPECT_EQ(ConnectionText(), QStringLiteral("未连接"));
    ASSERT_TRUE(Connect());
    const QString connected =
        QStringLiteral("KVT742-8AI-136 · 固件136 · 8通道 · COM100 19200 8E1 · 地址1");
    EXPECT_EQ(ConnectionText(), connected);
    EXPECT_EQ(ConnectionPixels(), 14);
    ASSERT_TRUE(PumpUntil([&] { return !MeasurementCell(1, 1).isEmpty(); }, 3000));
    EXPECT_FALSE(ValuesGrey());

    sim.Freeze();
    // 1.5 s without a valid value at 100 ms polling and 1000 ms time-out.
    ASSERT_TRUE(PumpUntil([&] { return ConnectionText() == QStringLiteral("通讯中断"); }, 5000));
    EXPECT_TRUE(form->Connection().ConnectionLabel->styleSheet().contains("red"));
    EXPECT_EQ(ConnectionPixels(), 14);
    EXPECT_TRUE(ValuesGrey());

    sim.Resume();
    ASSERT_TRUE(PumpUntil([&] { return ConnectionText() == connected; }, 15000));
    // Regression: the red style's removal left the text at the system's 9 pt.
    EXPECT_EQ(ConnectionPixels(), 14);
    EXPECT_FALSE(ValuesGrey());
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(OperationsWindow, APortBackWithTheSameModuleKeepsThePages) {
    Start({});
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    const QStringList pages = PageNames();
    const QString connected = ConnectionText();
    ASSERT_TRUE(sim.Stop());
    ASSERT_TRUE(PumpUntil([&] { return ConnectionText() == QStringLiteral("端口已断开"); }, 3000));
    EXPECT_EQ(ConnectionPixels(), 14);

    std::string error;
    ASSERT_TRUE(sim.Start({}, &error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return ConnectionText() == connected; }, 15000));
    EXPECT_EQ(ConnectionPixels(), 14);
    EXPECT_TRUE(form->WaitIdle());
    // Identified again with reads only; the pages and the code stay.
    for (const auto& r : Foreground()) EXPECT_NE(r.fn, 102) << r.start;
    EXPECT_EQ(PageNames(), pages);
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());
    const int rows = form->Measurement().MeasurementGrid->rowCount();
    ASSERT_TRUE(PumpUntil([&] { return !MeasurementCell(rows - 1, 1).isEmpty(); }, 3000));
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(OperationsWindow, APortBackWithOtherFirmwareAsksForTheCodeAgain) {
    Start({});
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    ASSERT_TRUE(sim.Stop());
    ASSERT_TRUE(PumpUntil([&] { return ConnectionText() == QStringLiteral("端口已断开"); }, 3000));
    std::string error;
    ASSERT_TRUE(sim.Start({"--firmware", "134", "--channels", "6"}, &error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return ConnectionText().startsWith("KVT742-134"); }, 15000));
    EXPECT_TRUE(form->WaitIdle());
    EXPECT_EQ(dialogRuns, 2);  // the code asked again, the pages built anew
    EXPECT_EQ(form->Session().Module().channelCount, 6);
    EXPECT_EQ(form->Measurement().MeasurementGrid->rowCount(), 6 + 3);
    EXPECT_GT(form->Pages().PageControl1->count(), 0);
}

}  // namespace
}  // namespace tarvo::test
