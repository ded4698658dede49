// What arrives while a page is read from a slow module: the fill lets events
// through between rows, and none of them may leave it working on a grid that
// is gone.
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>

#include "connect_fixture.h"
#include "paramdb/ParamDb.h"
#include "ui/ParamPage.h"
#include "ui/toolkit/ParamGrid.h"

namespace tarvo::test {
namespace {

// Each reply comes 15 ms late: the fill of an input page takes about a second.
class SlowModule : public ConnectedWindow {
  protected:
    void SetUp() override {
        ConnectedWindow::SetUp();
        Start({"--delay", "15"});
        ASSERT_TRUE(Connect());
    }
    // Runs `action` once the fill that Unlock starts is under way.
    void DuringFirstFill(std::function<void()> action) {
        QTimer::singleShot(250, form.get(), [this, action] {
            EXPECT_TRUE(form->Filling());
            action();
        });
    }
    void ExpectFillEnded() {
        EXPECT_FALSE(form->Filling());
        EXPECT_FALSE(form->StateLabel->isVisible());
        EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());
    }
};

TEST_F(SlowModule, APressOfThePasswordButtonWaitsForTheFillAndThenRebuilds) {
    DuringFirstFill([this] {
        form->SetPasswordBtn->click();
        // Not now: the fill under way keeps its pages.
        EXPECT_EQ(dialogRuns, 1);
    });
    const size_t mark = RecordSize();
    Unlock(AccessCode(0, 3));
    Pump(50);
    EXPECT_EQ(dialogRuns, 2);
    // Both fills of 输入1 ran to their end: each reads the status word and then
    // the value of its last row.
    ParamGrid* rebuilt = Page(QStringLiteral("输入1"))->Grid();
    const int last = rebuilt->rowCount() - 1;
    const int lastReg = rebuilt->CellText(1, last).toInt();
    int reads = 0;
    for (const auto& r : Foreground(mark)) reads += r.fn == 103 && r.start == lastReg;
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(rebuilt->CellButton(3, last)->text(), QStringLiteral("写入参数"));
    ExpectFillEnded();
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(SlowModule, APageDestroyedMidFillEndsTheFillCleanly) {
    DuringFirstFill([this] { delete form->PageControl1->widget(0); });
    Unlock(AccessCode(0, 3));
    EXPECT_EQ(form->PageControl1->count(), 19);  // 20 pages at level 4, one gone
    EXPECT_EQ(PageNames().first(), QStringLiteral("输入2"));
    ExpectFillEnded();
}

TEST_F(SlowModule, APageChangeMidFillReadsTheOtherPageThenFinishesTheFirst) {
    DuringFirstFill([this] { form->PageControl1->setCurrentIndex(1); });
    Unlock(AccessCode(0, 3));
    for (const char* name : {"输入1", "输入2"}) {
        ParamGrid* grid = Page(QString::fromUtf8(name))->Grid();
        ASSERT_GT(grid->rowCount(), 1) << name;
        for (int r = 1; r < grid->rowCount(); ++r)
            EXPECT_FALSE(grid->CellText(2, r).isEmpty()) << name << " row " << r;
    }
    ExpectFillEnded();
}

TEST_F(SlowModule, ARowButtonMidFillIsIgnoredAndClosingEndsTheFillAtOnce) {
    Unlock(AccessCode(0, 3));
    ParamGrid* grid = Page(QStringLiteral("输入1"))->Grid();
    const int row = RowOfRegister(*grid, 1034);
    QTimer::singleShot(250, form.get(), [this, grid, row] {
        ASSERT_TRUE(form->Filling());
        form->ParamGridButtonClick(grid, 3, row);
        form->close();
    });
    const size_t mark = RecordSize();
    form->PageControl1Change();
    for (const auto& r : Foreground(mark)) EXPECT_FALSE(r.fn == 102 && r.start == 1034);
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_FALSE(form->Filling());
}

}  // namespace
}  // namespace tarvo::test
