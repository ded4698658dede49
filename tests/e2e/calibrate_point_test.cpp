// Taking a calibration point against the simulated module: the set-up, the
// readings of the dialog, the stored point and the restore, on the line.
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "language/AppLanguage.h"
#include "maintenance_fixture.h"
#include "ui/UiLanguage.h"
#include "ui/commlog/CommInfoForm.h"
#include "ui/toolkit/CrossEdit.h"
#include "ui/toolkit/LogView.h"

namespace tarvo::test::maint {
namespace {

// "标定10Ω--RL" of channel 3: point 4100 + 10·2, AD value 4096 + 2.
constexpr uint16_t kPoint = 4120;
// The AD value's register as the tests see it is twice this, 2 × 4098 = 8196, which is the start
// that AdReadings and Steps look for and the "20 04" in the logged request.
constexpr uint16_t kAdAddress = 4098;
constexpr int kTypeRegister = 1092;  // 输入信号类型--IT of channel 3 (546)
constexpr float kOwnType = 5.0f;     // set before, so the restore is seen
const char kWriteFailed[] = "写入参数失败！";
const char kNotRestored[] = "通道输入类型未能恢复，请检查仪表！";

// One request the calibration should send: function, start register and, for a write, the value
// that must arrive.
struct Expected {
    int fn;
    int start;
    std::optional<float> value;  // for writes
};

class CalibratePoint : public MaintenanceFixture {
  protected:
    // Sets the channel's type to kOwnType before the calibration, so the restore at the end is
    // seen, then marks the record so that later checks start after that write.
    void StartCalibrating(std::vector<std::string> simArguments = {}) {
        Start(simArguments);
        SetParam(kTypeRegister / 2, kOwnType);
        before = RecordSize();
    }

    void Calibrate() {
        form->CalibrateParam(kPoint, kAdAddress, QStringLiteral("标定10Ω--RL"),
                             QStringLiteral("AD码值"), 0);
        // Each step runs off the window's thread; the dialog opens in between.
        EXPECT_TRUE(form->WaitIdle());
    }

    // Counts every AD reading in the whole record, not only those after `before`, so a threshold
    // such as ">= 3" also counts readings from earlier in the same test.
    int AdReadings() const {
        int n = 0;
        for (const auto& r : sim.ReadRecord()) n += r.fn == 4 && r.start == 2 * kAdAddress;
        return n;
    }

    // The foreground requests from `before`, with the dialog's AD readings
    // (function 4 at 8196) counted and left out.
    std::vector<RecordedRequest> Steps(int* readings = nullptr) const {
        // The AD readings are counted apart because the dialog repeats them on a timer, so their
        // number varies from run to run while the set-up and end steps do not.
        std::vector<RecordedRequest> out;
        for (const auto& r : Foreground(before)) {
            if (r.fn == 4 && r.start == 2 * kAdAddress) {
                if (readings) ++*readings;
                // Each reading asks for two registers, the one float of the AD value.
                EXPECT_EQ(r.count, 2);
                continue;
            }
            out.push_back(r);
        }
        return out;
    }

    static void ExpectSteps(const std::vector<RecordedRequest>& got,
                            const std::vector<Expected>& want) {
        // The sizes must match first; on a mismatch the assertion returns here before any index
        // past the shorter list is read.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].fn, want[i].fn) << i;
            EXPECT_EQ(got[i].start, want[i].start) << i;
            if (want[i].value) EXPECT_EQ(float(got[i].value), *want[i].value) << i;
        }
    }

    // Polling was paused from the first calibration request to the last.
    void ExpectNoPollingBetweenSteps() const {
        const auto record = sim.ReadRecord();
        // If nothing after `before` is a foreground request, first stays at the record's size and
        // last at zero, and the loop below checks nothing.
        size_t first = record.size(), last = 0;
        for (size_t i = before; i < record.size(); ++i) {
            if (IsPolling(record[i])) continue;
            first = std::min(first, i);
            last = i;
        }
        for (size_t i = first; i <= last && i < record.size(); ++i)
            EXPECT_FALSE(IsPolling(record[i])) << "polling read at " << i;
    }

    std::vector<Expected> SetupSteps() const {
        // The entry: read the channel's type, write the access code, set the type to 1, write the
        // access code again, then write 3 to register 17920.
        return {{103, kTypeRegister, {}},
                {102, 0, float(accessCode)},
                {102, kTypeRegister, 1.0f},
                {102, 0, float(accessCode)},
                {102, 17920, 3.0f}};
    }
    std::vector<Expected> EndSteps() const {
        // The exit mirrors the entry: access code, 0 to register 17920, and the type written back
        // as kOwnType.
        return {{102, 0, float(accessCode)}, {102, 17920, 0.0f}, {102, kTypeRegister, kOwnType}};
    }

    size_t before = 0;
};

TEST_F(CalibratePoint, ConfirmingStoresTheLastAdReadingAndRestoresTheChannel) {
    StartCalibrating();
    QString shownValue;
    WhenShown(
        cali, [this] { return AdReadings() >= 3; },
        [&] {
            shownValue = cali->ValueLabel->text();
            cali->DoCaliBtn->click();
        });
    // The dialog opens while Calibrate waits, so WhenShown must be set up before this call.
    Calibrate();

    int readings = 0;
    std::vector<Expected> want = SetupSteps();
    want.push_back({102, 0, float(accessCode)});
    // The stored point is the dialog's last reading, at register 2 × 4120 = 8240, written right
    // after its own access-code write.
    want.push_back({102, 2 * kPoint, cali->LastAdValue});
    for (const Expected& e : EndSteps()) want.push_back(e);
    ExpectSteps(Steps(&readings), want);
    EXPECT_GE(readings, 3);
    ExpectNoPollingBetweenSteps();

    EXPECT_NEAR(cali->LastAdValue, 12300.0f, 40.0f);  // channel 3's AD level
    EXPECT_EQ(shownValue, QString::number(std::lround(cali->LastAdValue)));
    EXPECT_EQ(cali->windowTitle(), QStringLiteral("AD码值"));
    EXPECT_EQ(cali->ChanLabel->text(), QStringLiteral("标定10Ω--RL"));
    EXPECT_EQ(Param(kPoint), cali->LastAdValue);
    EXPECT_EQ(Param(kTypeRegister / 2), kOwnType);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(Polling());

    // The readings were logged in the dialog; set-up and end in the log window.
    const QString dialogLog = cali->RichEdit1->toPlainText();
    const QString mainLog = form->CommLog().CommInfoFrm->RichEdit1->toPlainText();
    // 0x2004 is 8196, the AD register, and function 04 reads it, so the readings go to the
    // dialog's log.
    EXPECT_TRUE(dialogLog.contains("TX:01 04 20 04 00 02 "));
    EXPECT_FALSE(dialogLog.contains("TX:01 66 46 00"));
    EXPECT_FALSE(mainLog.contains("TX:01 04 20 04"));
    // Function 0x66 is 102, the write, and 0x4600 is 17920. It is logged once for the 3 written on
    // entry and once for the 0 written on exit.
    EXPECT_EQ(mainLog.count("TX:01 66 46 00"), 2);  // entering and leaving
}

TEST_F(CalibratePoint, InEnglishTheDialogsSpeakEnglishAndAConfirmedStepStoresThePoint) {
    StartCalibrating();
    // The destructor sets Chinese back even when an assertion below ends the test early, so later
    // tests do not run in English.
    struct Restore {
        ~Restore() { SwitchLanguage(Language::Chinese); }
    } restore;
    ASSERT_TRUE(SwitchLanguage(Language::English));
    QCoreApplication::processEvents();  // the windows are told by a posted event
    EXPECT_EQ(form->Maintenance().DuplicateBtn->text(),
              QStringLiteral("Copy channel settings(&D)"));
    EXPECT_EQ(duplicate->windowTitle(), QStringLiteral("Copy channel settings"));
    // Item 7 is the eighth target, named "Channel 8".
    EXPECT_EQ(duplicate->DestListBox->item(7)->text(), QStringLiteral("Channel 8"));
    EXPECT_EQ(duplicate->OKBtn->text(), QStringLiteral("OK"));
    QString accept, interval;
    WhenShown(
        cali, [this] { return cali->HasReading(); },
        [&] {
            accept = cali->DoCaliBtn->text();
            interval = cali->IntervalLabel->text();
            cali->DoCaliBtn->click();
        });
    Calibrate();
    EXPECT_EQ(accept, QStringLiteral("Accept calibration"));
    EXPECT_EQ(interval.trimmed(), QStringLiteral("Reading interval (ms)"));
    EXPECT_EQ(Param(kPoint), cali->LastAdValue);
    EXPECT_EQ(Param(kTypeRegister / 2), kOwnType);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(Polling());
}

TEST_F(CalibratePoint, CancellingStoresNothingButStillRestoresTheChannel) {
    StartCalibrating();
    WhenShown(
        cali, [this] { return cali->HasReading(); }, [this] { cali->AbortBtn->click(); });
    const float pointBefore = Param(kPoint);
    // The record is marked again after pointBefore is read, so any request made by that read is
    // not counted among the steps.
    before = RecordSize();
    Calibrate();

    std::vector<Expected> want = SetupSteps();
    for (const Expected& e : EndSteps()) want.push_back(e);
    ExpectSteps(Steps(), want);
    ExpectNoPollingBetweenSteps();
    EXPECT_EQ(Param(kPoint), pointBefore);
    EXPECT_EQ(Param(kTypeRegister / 2), kOwnType);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(Polling());
}

TEST_F(CalibratePoint, ASetupFailureRestoresTheTypeAndSaysWhenThatFailedToo) {
    struct Case {
        const char* name;
        std::vector<std::string> faults;
        QString message;
    };
    // Both cases expect the same requests. Only the message shown to the user differs.
    const Case cases[] = {
        // Entering calibration mode is refused once; leaving it works.
        {"refused once", {"--exception", "17920:4", "--exception-times", "1"}, kWriteFailed},
        // The calibration register refuses every write, leaving it too.
        {"refused always", {"--exception", "17920:4"}, QString(kWriteFailed) + "\n" + kNotRestored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCalibrating(c.faults);
        bool shown = false;
        WhenShown(
            cali, [] { return true; },
            [&] {
                shown = true;
                cali->reject();
            },
            300);
        Calibrate();

        std::vector<Expected> want = SetupSteps();
        for (const Expected& e : EndSteps()) want.push_back(e);
        ExpectSteps(Steps(), want);
        EXPECT_FALSE(shown);
        EXPECT_EQ(Param(kTypeRegister / 2), kOwnType);
        EXPECT_EQ(messages.shown, (std::vector<Shown>{{Shown::Error, c.message}}));
        EXPECT_TRUE(Polling());
        // Each case starts a fresh simulator with its own faults, so the window from the case
        // before is closed here.
        TearDown();
        messages.shown.clear();
    }
}

TEST_F(CalibratePoint, ConfirmationIsRefusedUntilAReadingSucceeded) {
    // The first two AD readings are refused by the module.
    StartCalibrating({"--exception", "8196:2", "--exception-times", "2"});
    // A value left from an earlier calibration must not be what a confirm stores before this
    // dialog has read anything itself.
    cali->LastAdValue = 4321.0f;  // left from an earlier calibration
    QString labelBefore;
    bool stayedOpen = false;
    WhenShown(
        cali, [this] { return AdReadings() >= 1; },
        [&] {
            labelBefore = cali->ValueLabel->text();
            // At this point the first reading has been refused, the label still shows "----", and
            // the confirm must leave the dialog open.
            cali->DoCaliBtn->click();
            stayedOpen = cali->isVisible();
            WhenShown(
                cali, [this] { return cali->HasReading(); }, [this] { cali->DoCaliBtn->click(); });
        });
    Calibrate();

    EXPECT_EQ(labelBefore, QStringLiteral("----"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(cali->RichEdit1->toPlainText().contains("寄存器地址错误"));
    int readings = 0;
    const auto steps = Steps(&readings);
    EXPECT_GE(readings, 3);
    // The 5 set-up steps, an access code, the point's write and the 3 end steps make 10, so
    // steps[6] is the point's write.
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[6].start, 2 * kPoint);
    EXPECT_NEAR(float(steps[6].value), 12300.0f, 40.0f);  // a fresh reading, not 4321
}

TEST_F(CalibratePoint, AnIntervalChangeTakesEffectWhileTheDialogIsOpen) {
    StartCalibrating();
    // Set before the dialog opens, so only the reading taken on opening falls within the first 400
    // ms.
    cali->ReadInterval->setText(QStringLiteral("1000"));
    int slow = 0, fast = 0;
    WhenShown(
        cali, [] { return true; },
        [&] {
            QTimer::singleShot(400, cali, [&] {
                slow = AdReadings();
                // Changed while the dialog is open; over the next 400 ms at 20 ms apart at least 8
                // readings must follow.
                cali->ReadInterval->setText(QStringLiteral("20"));
                QTimer::singleShot(400, cali, [&] {
                    fast = AdReadings() - slow;
                    cali->AbortBtn->click();
                });
            });
        });
    Calibrate();
    EXPECT_EQ(slow, 1);  // only the reading at opening in the first 400 ms
    EXPECT_GE(fast, 8);  // every 20 ms plus the exchange itself
    cali->ReadInterval->setText(QStringLiteral("200"));
}

}  // namespace
}  // namespace tarvo::test::maint
