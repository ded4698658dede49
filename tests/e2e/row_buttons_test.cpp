// The row buttons of a page stay usable after the operations they start: a
// write (with its refill and decimals read) and a calibration given up.
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "connect_fixture.h"
#include "paramdb/ParamDb.h"
#include "ui/maintenance/CaliForm.h"
#include "ui/pages/ParamPage.h"
#include "ui/toolkit/ParamGrid.h"

namespace tarvo::test {
namespace {

constexpr int kWrite = 102;

class RowButtons : public ConnectedWindow {
  protected:
    void Open() {
        Start({});
        ASSERT_TRUE(Connect());
        Unlock(AccessCode(0, 3));  // level 4
        ASSERT_FALSE(PageNames().isEmpty());
        messages.calls.clear();
    }

    // The page in view stays in view: no page change may refill it in between.
    QPushButton* Button(ParamGrid* grid, int reg) {
        const int row = RowOfRegister(*grid, reg);
        EXPECT_GT(row, 0) << reg;
        return row > 0 ? grid->CellButton(3, row) : nullptr;
    }

    bool Wrote(size_t from, int reg) const {
        for (const RecordedRequest& r : Foreground(from))
            if (r.fn == kWrite && r.start == reg) return true;
        return false;
    }
};

TEST_F(RowButtons, AfterAWriteEveryRowOfTheSamePageStillWrites) {
    Open();
    ParamGrid* comm = ShowPage(QStringLiteral("通讯"));
    ASSERT_NE(comm, nullptr);
    // Rate, then address, then the rate again, each on the page left in view.
    const int regs[] = {34, 32, 34};
    for (int reg : regs) {
        SCOPED_TRACE(reg);
        QPushButton* button = Button(comm, reg);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        const size_t mark = RecordSize();
        button->click();
        EXPECT_TRUE(form->WaitIdle());
        EXPECT_TRUE(Wrote(mark, reg));
    }
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(RowButtons, AfterACalibrationGivenUpTheNextCanStartOnTheSamePage) {
    // The real calibration procedure with its dialog, given up at once.
    options.calibrateParam = nullptr;
    Open();
    auto* cali = new TCaliForm(form.get(), &messages);
    form->SetWindows({cali, form->Windows().PasswordForm, nullptr, nullptr});
    ParamGrid* grid = ShowPage(QStringLiteral("标定2"));
    ASSERT_NE(grid, nullptr);
    int shown = 0;
    QTimer giveUp;
    QObject::connect(&giveUp, &QTimer::timeout, cali, [&] {
        if (!cali->isVisible() || form->Busy()) return;
        ++shown;
        cali->AbortBtn->click();  // "放弃标定结果"
    });
    giveUp.start(10);
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        QPushButton* button = grid->CellButton(3, row);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        const size_t mark = RecordSize();
        button->click();
        EXPECT_TRUE(form->WaitIdle());
        EXPECT_EQ(shown, row);
        // The channel was put into calibration mode and taken out again.
        EXPECT_TRUE(Wrote(mark, 17920));
    }
    EXPECT_TRUE(messages.calls.empty());
}

}  // namespace
}  // namespace tarvo::test
