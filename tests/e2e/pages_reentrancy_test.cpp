// What arrives while a page is read from a slow module: the fill runs off the
// window's thread, which stays free for events; none of them may start a
// second operation or leave the fill working on a grid that is gone.
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>

#include "connect_fixture.h"
#include "paramdb/ParamDb.h"
#include "ui/pages/ParamPage.h"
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
        EXPECT_FALSE(form->Measurement().StateLabel->isVisible());
        EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());
    }
};

TEST_F(SlowModule, EveryButtonThatWouldStartAnotherOperationIsDisabledDuringAFill) {
    struct Seen {
        bool open = true, password = true, duplicate = true, rowButton = true, tabs = false;
    } seen;
    DuringFirstFill([&] {
        seen.open = form->Connection()._OpenCommBtn->isEnabled();
        seen.password = form->Pages().SetPasswordBtn->isEnabled();
        seen.duplicate = form->Maintenance().DuplicateBtn->isEnabled();
        seen.tabs = form->Pages().PageControl1->isEnabled();
        ParamGrid* grid = Page(QStringLiteral("输入1"))->Grid();
        seen.rowButton = false;
        for (int r = 1; r < grid->rowCount(); ++r)
            if (QPushButton* b = grid->CellButton(3, r)) seen.rowButton |= b->isEnabled();
        // A click that still gets through starts nothing.
        form->Pages().SetPasswordBtn->click();
        form->Connection()._OpenCommBtn->click();
        EXPECT_EQ(dialogRuns, 1);
    });
    Unlock(AccessCode(0, 3));
    EXPECT_FALSE(seen.open);
    EXPECT_FALSE(seen.password);
    EXPECT_FALSE(seen.duplicate);
    EXPECT_FALSE(seen.rowButton);
    EXPECT_TRUE(seen.tabs);  // choosing another page stays possible
    EXPECT_EQ(dialogRuns, 1);
    // Afterwards each has its own state back.
    EXPECT_TRUE(form->Connection()._OpenCommBtn->isEnabled());
    EXPECT_TRUE(form->Pages().SetPasswordBtn->isEnabled());
    EXPECT_TRUE(form->Maintenance().DuplicateBtn->isEnabled());
    ParamGrid* grid = Page(QStringLiteral("输入1"))->Grid();
    EXPECT_TRUE(grid->CellButton(3, grid->rowCount() - 1)->isEnabled());
    ExpectFillEnded();
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(SlowModule, APageDestroyedMidFillEndsTheFillCleanly) {
    DuringFirstFill([this] { delete form->Pages().PageControl1->widget(0); });
    Unlock(AccessCode(0, 3));
    EXPECT_EQ(form->Pages().PageControl1->count(), 19);  // 20 pages at level 4, one gone
    EXPECT_EQ(PageNames().first(), QStringLiteral("输入2"));
    ExpectFillEnded();
}

TEST_F(SlowModule, APageChangeMidFillCancelsThatFillAndReadsTheNewPage) {
    size_t changedAt = 0;
    DuringFirstFill([&] {
        changedAt = RecordSize();
        form->Pages().PageControl1->setCurrentIndex(1);
    });
    Unlock(AccessCode(0, 3));
    ParamGrid* first = Page(QStringLiteral("输入1"))->Grid();
    ParamGrid* second = Page(QStringLiteral("输入2"))->Grid();
    ASSERT_GT(second->rowCount(), 1);
    for (int r = 1; r < second->rowCount(); ++r)
        EXPECT_FALSE(second->CellText(2, r).isEmpty()) << "row " << r;
    // The first page was left where the change found it: its last value
    // was never read.
    EXPECT_TRUE(first->rowCount() <= 1 || first->CellText(2, first->rowCount() - 1).isEmpty());
    // After the change at most the transaction under way went on for the
    // first page; then only the second page's requests.
    const auto after = Foreground(changedAt);
    ASSERT_FALSE(after.empty());
    size_t firstOfSecond = 0;
    while (firstOfSecond < after.size() && !(after[firstOfSecond].fn == 102 &&
                                             after[firstOfSecond].start == 0 && firstOfSecond > 0))
        ++firstOfSecond;
    EXPECT_LE(firstOfSecond, 2u);
    EXPECT_TRUE(messages.calls.empty());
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
    EXPECT_TRUE(form->WaitIdle());
    for (const auto& r : Foreground(mark)) EXPECT_FALSE(r.fn == 102 && r.start == 1034);
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_FALSE(form->Filling());
}

}  // namespace
}  // namespace tarvo::test
