// The calibration dialog over a scripted reading: what it shows, when it lets
// a point be confirmed, and its reading timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <optional>

#include "GuiTestSupport.h"
#include "ui/maintenance/CaliForm.h"
#include "ui/toolkit/CrossEdit.h"
#include "ui/toolkit/LogView.h"

namespace tarvo {
namespace {

// Readings handed out in order; an empty optional is a failed transaction.
// When the script runs out, every further reading fails.
class ScriptedReadings {
  public:
    explicit ScriptedReadings(std::deque<std::optional<float>> script) : script_(script) {}
    TCaliForm::Reading Reading() {
        return [this](float* value) {
            ++calls;
            if (script_.empty() || !script_.front()) {
                if (!script_.empty()) script_.pop_front();
                return false;
            }
            *value = *script_.front();
            script_.pop_front();
            return true;
        };
    }
    int calls = 0;

  private:
    std::deque<std::optional<float>> script_;
};

struct Application {
    Application() { test::EnsureApplication(); }
};

class CaliFormTest : public ::testing::Test {
  protected:
    Application application;  // before any widget
    TCaliForm form;
};

TEST_F(CaliFormTest, RefusesConfirmationUntilAReadingSucceededSinceOpening) {
    ScriptedReadings readings({std::nullopt, 12345.6f, std::nullopt});
    form.SetReading(readings.Reading());
    form.show();  // one reading at once: it fails
    EXPECT_EQ(readings.calls, 1);
    EXPECT_EQ(form.ValueLabel->text(), QStringLiteral("----"));
    EXPECT_FALSE(form.DoCaliBtn->isEnabled());
    form.DoCaliBtnClick();
    EXPECT_TRUE(form.isVisible());

    form.Timer1Timer();
    EXPECT_EQ(form.ValueLabel->text(), QStringLiteral("12346"));  // no decimals
    EXPECT_TRUE(form.DoCaliBtn->isEnabled());
    form.Timer1Timer();  // a failure keeps what was shown and read
    EXPECT_EQ(form.ValueLabel->text(), QStringLiteral("12346"));
    EXPECT_FLOAT_EQ(form.LastAdValue, 12345.6f);

    form.DoCaliBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.Timer1->isActive());

    // The next opening shows nothing of this calibration until it reads.
    form.show();
    EXPECT_EQ(form.ValueLabel->text(), QStringLiteral("----"));
    EXPECT_FALSE(form.DoCaliBtn->isEnabled());
    EXPECT_FALSE(form.HasReading());
    form.AbortBtn->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(CaliFormTest, ReadsAtTheIntervalFieldsValueWhichAppliesAtOnce) {
    form.ReadInterval->setText(QStringLiteral("500"));
    form.show();
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 500);
    form.ReadInterval->setText(QStringLiteral("20"));
    EXPECT_EQ(form.Timer1->interval(), 20);
    form.ReadInterval->setText(QStringLiteral("5"));  // clamped into 20..1000
    EXPECT_EQ(form.Timer1->interval(), 20);
    form.close();  // the window's close button gives Cancel
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.Timer1->isActive());
}

TEST_F(CaliFormTest, TimerTicksOfTheModalLoopTakeTheReadings) {
    ScriptedReadings readings({1.0f, 2.0f, 3.0f, 4.0f});
    form.SetReading(readings.Reading());
    form.ReadInterval->setText(QStringLiteral("20"));
    QTimer::singleShot(300, &form, [this] { form.AbortBtn->click(); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    // The reading at opening and at least three ticks of 20 ms in 300 ms.
    EXPECT_GE(readings.calls, 4);
    EXPECT_EQ(form.ValueLabel->text(), QStringLiteral("4"));
}

TEST_F(CaliFormTest, KeepsTheLogLinesWithoutTakingTheFocus) {
    form.show();
    QApplication::setActiveWindow(&form);
    form.ReadInterval->setFocus();
    ASSERT_TRUE(form.ReadInterval->hasFocus());
    ILogSink& sink = form;
    sink.AppendLine("TX:01 04 20 04 00 02 ", kBlue);
    sink.FocusLog();
    EXPECT_EQ(sink.LineCount(), 1);
    EXPECT_EQ(form.RichEdit1->toPlainText(), QStringLiteral("TX:01 04 20 04 00 02 "));
    EXPECT_TRUE(sink.LogWindowVisible());
    EXPECT_TRUE(form.ReadInterval->hasFocus());
    sink.ClearLines();
    EXPECT_EQ(sink.LineCount(), 0);
    form.close();
}

}  // namespace
}  // namespace tarvo
