// The communication log window and the switch that shows it.
#include <QFileInfo>
#include <QPushButton>

#include "MainFormFixture.h"
#include "language/AppLanguage.h"
#include "ui/commlog/CommInfoForm.h"
#include "ui/toolkit/LogView.h"
#include "ui/toolkit/ToggleSwitch.h"

namespace tarvo {
namespace {

using test::Message;

// The fixture adds nothing of its own. Tests use the window, the scripted fileDialogs and
// messages, and the scratch dir that MainFormFixture provides.
class CommInfoWindow : public test::MainFormFixture {};

// The proposed name follows the current language. In Chinese, 2026-03-07 09:05:02 gives each field
// padded to two digits with its unit mark; in English, the same time becomes "Comm log 2026-03-07
// 09.05.02.txt".
TEST_F(CommInfoWindow, TheProposedFileNameCarriesTheLocalTime) {
    struct Case {
        QDateTime when;
        const char* name;
    } cases[] = {
        {QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)), "通讯信息2026年03月07日 09时05分02秒.txt"},
        {QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59)),
         "通讯信息2031年12月31日 23时59分59秒.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCommInfoFrm::ProposedFileName(c.when), QString::fromUtf8(c.name));

    // The destructor sets Chinese again even if the ASSERT below returns early, so later tests
    // still see the Chinese texts.
    struct Restore {
        ~Restore() { ApplyLanguage(Language::Chinese); }
    } restore;
    ASSERT_TRUE(ApplyLanguage(Language::English));
    EXPECT_EQ(TCommInfoFrm::ProposedFileName(cases[0].when),
              QStringLiteral("Comm log 2026-03-07 09.05.02.txt"));
}

// The colours given to AppendLine are not saved. Each line is written as plain text ending in
// "\n", trailing spaces included.
TEST_F(CommInfoWindow, SavingWritesTheLinesAsTextUnderTheChosenName) {
    TMainForm& f = Show();
    LogView* log = f.CommLog().CommInfoFrm->RichEdit1;
    log->AppendLine("TX:01 67 26 18 00 02 3E 8C ", kBlue);
    log->AppendLine("仪表应答超时", kRed);
    fileDialogs.answer = QString::fromStdString(dir.File("saved.txt"));
    f.CommLog().CommInfoFrm->SaveMemoBtn->click();
    ASSERT_EQ(fileDialogs.proposed.size(), 1u);
    // The name proposed here is the first case of the test above, so the time the form uses for
    // the name is 2026-03-07 09:05:02.
    EXPECT_EQ(QFileInfo(fileDialogs.proposed[0]).fileName(),
              QStringLiteral("通讯信息2026年03月07日 09时05分02秒.txt"));
    EXPECT_EQ(test::ReadText(dir.File("saved.txt")), "TX:01 67 26 18 00 02 3E 8C \n仪表应答超时\n");
    EXPECT_TRUE(messages.calls.empty());

    // Cancelling writes nothing; a file that cannot be written is reported
    // and the log keeps its lines.
    fileDialogs.answer.clear();
    // An empty answer stands for Cancel. No file is written and no message is shown.
    f.CommLog().CommInfoFrm->SaveMemoBtn->click();
    fileDialogs.answer = QString::fromStdString(dir.File("missing/saved.txt"));
    f.CommLog().CommInfoFrm->SaveMemoBtn->click();
    // Only the write into the folder that does not exist gives a message; the cancel before it
    // adds none.
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].kind, Message::Error);
    EXPECT_TRUE(messages.calls[0].text.contains("missing/saved.txt"));
    // A failed save leaves both lines in the log.
    EXPECT_EQ(log->LineCount(), 2);

    f.CommLog().CommInfoFrm->ClearMemoBtn->click();
    EXPECT_EQ(log->LineCount(), 0);
}

TEST_F(CommInfoWindow, TheSwitchShowsAndHidesTheWindowAtItsRememberedPlace) {
    TMainForm& f = Show();
    TCommInfoFrm& w = *f.CommLog().CommInfoFrm;
    ASSERT_TRUE(f.CommLog().ShowCommInfoChk->isChecked());

    // The switch starts on. This first click hides the window before any place was saved, so
    // SavedLeft and SavedTop are not checked here.
    f.CommLog().ShowCommInfoChk->click();  // off: nothing to remember yet
    EXPECT_FALSE(w.isVisible());
    f.CommLog().ShowCommInfoChk->click();  // on
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(f.CommLog().CommInfoFrm->RichEdit1->LogWindowVisible());

    w.move(300, 120);
    f.CommLog().ShowCommInfoChk->click();  // off remembers the place
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.SavedLeft, 300);
    EXPECT_EQ(w.SavedTop, 120);
    w.move(10, 10);
    f.CommLog().ShowCommInfoChk->click();
    EXPECT_TRUE(w.isVisible());
    // The move to 10,10 while hidden is undone: showing puts the window back at the saved 300,120.
    EXPECT_EQ(w.pos(), QPoint(300, 120));

    // Its own close box hides it, remembers the place and turns the switch off.
    w.move(250, 90);
    // Closing with the window's own close box does what switching off does, and the switch's text
    // changes to the hide text.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(f.CommLog().ShowCommInfoChk->isChecked());
    EXPECT_EQ(f.CommLog().ShowCommInfoChk->text(), QStringLiteral("隐藏通讯信息"));
    EXPECT_EQ(w.SavedLeft, 250);
    EXPECT_EQ(w.SavedTop, 90);
    f.CommLog().ShowCommInfoChk->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pos(), QPoint(250, 90));
}

// A saved place with a zero coordinate is not used. The window opens where it was last moved while
// hidden, here 40,50.
TEST_F(CommInfoWindow, APlaceWithAZeroCoordinateIsNotRestored) {
    TMainForm& f = Show();
    TCommInfoFrm& w = *f.CommLog().CommInfoFrm;
    // Turning the switch off and on again leaves the window shown, so the move below is saved when
    // it is hidden.
    f.CommLog().ShowCommInfoChk->click();
    f.CommLog().ShowCommInfoChk->click();
    w.move(0, 200);
    f.CommLog().ShowCommInfoChk->click();
    EXPECT_EQ(w.SavedLeft, 0);
    w.move(40, 50);
    f.CommLog().ShowCommInfoChk->click();
    EXPECT_EQ(w.pos(), QPoint(40, 50));
}

}  // namespace
}  // namespace tarvo
