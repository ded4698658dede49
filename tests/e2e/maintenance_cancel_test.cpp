// "取消" during a copy and during a calibration step, against a slow
// simulated module: after the press nothing more is sent but the clean-up
// the operation owes (calibration: leave calibration mode, restore the input
// type), no message is shown for the cancel, and polling resumes.
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <thread>

#include "maintenance_fixture.h"
#include "ui/toolkit/CrossEdit.h"

namespace tarvo::test::maint {
namespace {

class CancelOperation : public MaintenanceFixture {
  protected:
    QPushButton* CancelButton() const {
        return form->findChild<QPushButton*>(QStringLiteral("OperationCancelBtn"));
    }
    // Presses "取消" `ms` after now, noting how many requests the record
    // held at that moment.
    void CancelAfter(int ms) {
        QTimer::singleShot(ms, form.get(), [this] {
            ASSERT_TRUE(form->Busy());
            ASSERT_FALSE(CancelButton()->isHidden());  // the busy bar (the window is not shown)
            atCancel = RecordSize();
            CancelButton()->click();
        });
    }
    size_t atCancel = 0;
};

TEST_F(CancelOperation, ACancelledCopyStopsAndSaysNothing) {
    Start({"--delay", "20"});
    WhenShown(
        duplicate, [] { return true; },
        [this] {
            duplicate->SourceEdit->setText(QStringLiteral("1"));
            for (int i = 1; i < 8; ++i) duplicate->DestListBox->item(i)->setCheckState(Qt::Checked);
            duplicate->OKBtn->click();
        });
    CancelAfter(400);
    form->Maintenance().DuplicateBtn->setEnabled(true);
    form->Maintenance().DuplicateBtn->click();
    bool disabledDuring = false;
    QTimer::singleShot(200, form.get(), [&] {
        disabledDuring = !form->Maintenance().DuplicateBtn->isEnabled() &&
                         !form->Connection()._OpenCommBtn->isEnabled() &&
                         !form->Pages().SetPasswordBtn->isEnabled();
    });
    EXPECT_TRUE(form->WaitIdle());
    EXPECT_TRUE(disabledDuring);
    ASSERT_GT(atCancel, 0u);
    // Seven targets take 161 transactions; the copy ended with the one under way.
    EXPECT_LE(Foreground(atCancel).size(), 1u);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(StateLabelHidden());
    EXPECT_TRUE(Polling());
    EXPECT_TRUE(form->Maintenance().DuplicateBtn->isEnabled());
}

TEST_F(CancelOperation, ACancelledCalibrationSetUpStillRestoresTheChannel) {
    // "标定10Ω--RL" of channel 3; its input type is set first so the restore is seen.
    constexpr uint16_t kPoint = 4120;
    constexpr int kTypeRegister = 1092;
    Start({"--delay", "100"});
    SetParam(kTypeRegister / 2, 5.0f);
    bool dialogShown = false;
    WhenShown(
        cali, [] { return true; },
        [&] {
            dialogShown = true;
            cali->AbortBtn->click();
        },
        3000);
    // The set-up reads the type, then writes key, type, key, mode: the press
    // lands in the type write.
    CancelAfter(250);
    form->CalibrateParam(kPoint, 4098, QStringLiteral("标定10Ω--RL"), QStringLiteral("AD码值"), 0);
    EXPECT_TRUE(form->WaitIdle());
    EXPECT_FALSE(dialogShown);
    // The reply to the write the cancel cut short is still on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_GT(atCancel, 0u);
    const auto after = Foreground(atCancel);
    // The transaction under way, then only the restore: key, leave
    // calibration mode, the channel's own type.
    ASSERT_GE(after.size(), 3u);
    ASSERT_LE(after.size(), 4u);
    const size_t r = after.size() - 3;
    EXPECT_EQ(after[r].fn, 102);
    EXPECT_EQ(after[r].start, 0);
    EXPECT_EQ(after[r + 1].start, 17920);
    EXPECT_EQ(after[r + 1].value, 0.0);
    EXPECT_EQ(after[r + 2].start, kTypeRegister);
    EXPECT_EQ(after[r + 2].value, 5.0);
    EXPECT_EQ(Param(kTypeRegister / 2), 5.0f);
    EXPECT_TRUE(Polling());
}

}  // namespace
}  // namespace tarvo::test::maint
