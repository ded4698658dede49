// The edges of connecting and unlocking: refused slave addresses and access
// codes send nothing, a failed connection leaves nothing that could reach an
// unknown module, and measurements of the earlier connection never show
// after a reconnection. The simulator's request record is the oracle.
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "connect_fixture.h"
#include "paramdb/ParamDb.h"
#include "ui/pages/PasswordForm.h"
#include "ui/toolkit/CrossEdit.h"

namespace tarvo::test {
namespace {

TEST_F(ConnectedWindow, ChannelCountIsZeroAndSlaveAddressesOutside1To247SendNothing) {
    Start({});
    EXPECT_EQ(form->Session().Module().channelCount, 0);
    for (const char* text : {"0", "x", "", "-1", "248", "255", "1.5"}) {
        SCOPED_TRACE(text);
        messages.calls.clear();
        form->Connection().Addr->setText(QString::fromUtf8(text));
        EXPECT_FALSE(Connect());
        ASSERT_EQ(messages.calls.size(), 1u);
        EXPECT_EQ(messages.calls[0].kind, Message::Error);
        EXPECT_EQ(messages.calls[0].text, QStringLiteral("从站地址必须是1至247之间的整数！"));
    }
    EXPECT_EQ(RecordSize(), 0u);
    EXPECT_FALSE(form->Pages().SetPasswordBtn->isEnabled());
    EXPECT_EQ(form->Session().Module().channelCount, 0);
}

TEST_F(ConnectedWindow, AThreeDigitAddressCanBeTypedAndConnects) {
    Start({"--address", "247"});
    form->Connection().Addr->clear();
    QTest::keyClicks(form->Connection().Addr, QStringLiteral("247"));
    EXPECT_EQ(form->Connection().Addr->text(), QStringLiteral("247"));
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_EQ(form->Session().Module().slave, 247);
}

TEST_F(ConnectedWindow, AFailedConnectionClearsThePagesAndNothingReachesTheOldAddressAgain) {
    Start({"--channels", "6"});
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    ASSERT_FALSE(PageNames().isEmpty());
    ASSERT_TRUE(form->Maintenance().DuplicateBtn->isEnabled());

    // Nobody answers at address 2.
    form->Connection().Addr->SetValue(2);
    const size_t mark = RecordSize();
    EXPECT_FALSE(Connect());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].text, QString::fromUtf8(kReadError));
    EXPECT_TRUE(PageNames().isEmpty());
    EXPECT_FALSE(form->Pages().SetPasswordBtn->isEnabled());
    EXPECT_FALSE(form->Maintenance().DuplicateBtn->isEnabled());
    EXPECT_EQ(form->Session().Module().channelCount, 0);
    // The module at address 1 hears nothing of the attempt (the simulator
    // records only requests to its own address) and is not polled any more.
    const size_t after = RecordSize();
    Pump(400);
    EXPECT_EQ(RecordSize(), after);
    EXPECT_TRUE(Foreground(mark).empty());
}

TEST_F(ConnectedWindow, AccessCodesWithLettersOrWithoutAnyPageAreRefused) {
    QString typed;
    options.runDialog = [&typed](QDialog* dialog) {
        auto* password = qobject_cast<TPasswordForm*>(dialog);
        if (password) password->CrossEdit1->setText(typed);
        return int(QDialog::Accepted);
    };
    Start({});
    ASSERT_TRUE(Connect());
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case refused[] = {{"12a4", "输入错误！"},
                            {"abc", "输入错误！"},
                            {"1234", "访问码错误，未能打开任何参数页！"},
                            {"0", "访问码错误，未能打开任何参数页！"}};
    const auto refuseAll = [&](int32_t codeBefore) {
        for (const Case& c : refused) {
            SCOPED_TRACE(c.typed);
            messages.calls.clear();
            typed = QString::fromUtf8(c.typed);
            const size_t mark = RecordSize();
            const QStringList pagesBefore = PageNames();
            form->Pages().SetPasswordBtn->click();
            Pump();
            ASSERT_EQ(messages.calls.size(), 1u);
            EXPECT_EQ(messages.calls[0].kind, Message::Error);
            EXPECT_EQ(messages.calls[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(ParamAccessCode(), codeBefore);
            EXPECT_EQ(PageNames(), pagesBefore);
            EXPECT_TRUE(Foreground(mark).empty());
            EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());
        }
    };
    refuseAll(0);
    EXPECT_TRUE(PageNames().isEmpty());

    // After a good code, a refused one keeps the pages and the code.
    typed = QString::number(AccessCode(0, 3));
    messages.calls.clear();
    form->Pages().SetPasswordBtn->click();
    ASSERT_TRUE(form->WaitIdle());  // the first page's fill
    ASSERT_FALSE(PageNames().isEmpty());
    refuseAll(AccessCode(0, 3));
    ASSERT_NE(form->Pages().PageControl1->count(), 0);
    // The kept pages still read when they come into view.
    const size_t mark = RecordSize();
    form->Pages().PageControl1->setCurrentIndex(form->Pages().PageControl1->count() - 1);
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_FALSE(Foreground(mark).empty());
}

TEST_F(ConnectedWindow, MeasurementsQueuedBeforeAReconnectionAreNeverShown) {
    Start({"--channels", "6"});
    ASSERT_TRUE(Connect());
    // A result of the earlier connection still on its way to the window.
    form->Session().MeasurementSink->PostMeasurement({1, std::vector<float>(10, 12345.0f), 1});
    ASSERT_TRUE(Connect());
    for (int r = 1; r < form->Measurement().MeasurementGrid->rowCount(); ++r)
        EXPECT_FALSE(MeasurementCell(r, 1).contains(QStringLiteral("12345"))) << r;
}

}  // namespace
}  // namespace tarvo::test
