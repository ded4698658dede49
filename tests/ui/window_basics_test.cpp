// Window icon, keyboard shortcuts, mnemonics, and the log window opening
// beside the main window the first time and where it was left afterwards.
#include <QApplication>
#include <QFileInfo>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTest>

#include "MainFormFixture.h"
#include "language/AppLanguage.h"
#include "ui/UiLanguage.h"
#include "ui/WindowBasics.h"
#include "ui/commlog/CommInfoForm.h"
#include "ui/toolkit/ToggleSwitch.h"

namespace tarvo {
namespace {

using test::MainFormFixture;

TEST(BesidePosition, RightWhenItFitsElseLeftElseTheRoomierSideOnScreen) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize log(451, 682);
    struct Case {
        const char* what;
        QRect anchor;
        QRect available;
        QPoint expected;
    } cases[] = {
        {"right fits", QRect(500, 200, 920, 698), screen, {1428, 200}},
        {"only left fits", QRect(1000, 100, 920, 698), screen, {541, 100}},
        // Neither side: against the screen edge with more room, overlapping.
        {"small screen, more room right",
         QRect(100, 50, 920, 698),
         QRect(0, 0, 1280, 800),
         {829, 50}},
        {"small screen, more room left", QRect(300, 50, 920, 698), QRect(0, 0, 1280, 800), {0, 50}},
        // Kept on screen vertically; a second screen's offsets respected.
        {"low anchor", QRect(100, 700, 920, 698), screen, {1028, 398}},
        {"second screen", QRect(2000, 0, 920, 698), QRect(1920, 0, 1920, 1080), {2928, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BesidePosition(c.anchor, log, c.available), c.expected) << c.what;
}

TEST(FirstLogPlace, BesideWhenThereIsRoomElseNarrowAgainstTheRightOfTheRoomWithoutControls) {
    const QSize log(1243, 682);
    const QSize narrowest(393, 145);
    struct Case {
        const char* what;
        QRect anchor;
        QRect room;  // of the anchor, without controls on its right side
        QRect available;
        QRect expected;
    } cases[] = {
        {"room beside", QRect(0, 0, 1110, 700), QRect(0, 93, 1110, 491), QRect(0, 0, 2560, 1440),
         QRect(QPoint(1118, 0), log)},
        // The main window of an English 1366x768 screen: no room beside.
        {"no room beside", QRect(21, 0, 1328, 700), QRect(21, 93, 1328, 491),
         QRect(0, 0, 1366, 700), QRect(956, 93, 393, 491)},
        // A room lower than the window's least height: that height, kept
        // on screen.
        {"low room", QRect(0, 0, 1328, 700), QRect(0, 600, 1328, 80), QRect(0, 0, 1366, 700),
         QRect(935, 555, 393, 145)},
        // A main window reaching past the screen: within the screen.
        {"anchor past the edge", QRect(231, 54, 1328, 700), QRect(231, 147, 1328, 491),
         QRect(0, 0, 1366, 768), QRect(973, 147, 393, 491)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstLogPlace(c.anchor, log, narrowest, c.room, c.available), c.expected)
            << c.what;
}

TEST(FittedOnScreen, MovedWhollyOntoTheScreenAndShrunkNoFurtherThanItsMinimum) {
    const QRect screen(0, 0, 1366, 768);
    const QSize minimum(1328, 700);
    struct Case {
        const char* what;
        QRect frame;
        QRect expected;
    } cases[] = {
        {"on screen", QRect(10, 20, 1328, 700), QRect(10, 20, 1328, 700)},
        // Centred at the size it was laid out with, then grown to its
        // minimum: the live values at its right edge were off screen.
        {"past the right edge", QRect(231, 54, 1328, 700), QRect(38, 54, 1328, 700)},
        {"past the bottom", QRect(0, 200, 1328, 700), QRect(0, 68, 1328, 700)},
        {"larger than the screen", QRect(-50, -20, 2000, 900), QRect(0, 0, 1366, 768)},
        {"above and left", QRect(-40, -30, 1328, 700), QRect(0, 0, 1328, 700)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedOnScreen(c.frame, minimum, screen), c.expected) << c.what;
    // A window that cannot be made as small as the screen keeps its minimum
    // and its title bar on screen.
    EXPECT_EQ(FittedOnScreen(QRect(300, 100, 1400, 800), QSize(1400, 800), screen),
              QRect(0, 0, 1400, 800));
}

class WindowBasics : public MainFormFixture {};

TEST_F(WindowBasics, IconShortcutsAndMnemonics) {
    TMainForm& f = Create();
    EXPECT_FALSE(f.windowIcon().isNull());
    EXPECT_FALSE(f.CommLog().CommInfoFrm->windowIcon().isNull());

    struct Case {
        QPushButton* button;
        QKeySequence alt;
    } buttons[] = {
        {f.Connection()._OpenCommBtn, QKeySequence("Alt+O")},
        {f.Pages().SetPasswordBtn, QKeySequence("Alt+P")},
        {f.Maintenance().DuplicateBtn, QKeySequence("Alt+D")},
        {f.Measurement().GraphBtn, QKeySequence("Alt+W")},
        {f.CommLog().CommInfoFrm->ClearMemoBtn, QKeySequence("Alt+C")},
        {f.CommLog().CommInfoFrm->SaveMemoBtn, QKeySequence("Alt+S")},
    };
    // The letters stay through a change of language, whose captions come
    // without them: in brackets after Chinese, in a word of English.
    struct Restore {
        ~Restore() { SwitchLanguage(Language::Chinese); }
    } restore;
    for (Language language : {Language::Chinese, Language::English, Language::Chinese}) {
        SwitchLanguage(language);
        QCoreApplication::processEvents();  // the windows are told by a posted event
        for (const auto& b : buttons) {
            EXPECT_EQ(QKeySequence::mnemonic(b.button->text()), b.alt)
                << b.button->text().toStdString();
            EXPECT_EQ(b.button->shortcut(), b.alt);
        }
    }
    EXPECT_EQ(f.Pages().SetPasswordBtn->text(), QStringLiteral("输入密码并读取参数(&P)"));
    SwitchLanguage(Language::English);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Connection()._OpenCommBtn->text(), QStringLiteral("&Open port"));
    EXPECT_EQ(f.Pages().SetPasswordBtn->text(), QStringLiteral("Enter code and\nread &parameters"));
    // Each letter once per window, or Alt would only cycle between them.
    EXPECT_NE(QKeySequence::mnemonic(f.Connection()._OpenCommBtn->text()),
              QKeySequence::mnemonic(f.Maintenance().DuplicateBtn->text()));

    auto* reread = f.findChild<QShortcut*>(QStringLiteral("RereadPageShortcut"));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->key(), QKeySequence(Qt::Key_F5));
    auto* save = f.CommLog().CommInfoFrm->findChild<QShortcut*>(QStringLiteral("SaveLogShortcut"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->key(), QKeySequence::Save);
    EXPECT_EQ(save->context(), Qt::WindowShortcut);
}

TEST_F(WindowBasics, CtrlSInTheLogWindowSavesTheLog) {
    TMainForm& f = Create();
    fileDialogs.answer = QString::fromStdString(dir.File("log.txt"));
    auto* save = f.CommLog().CommInfoFrm->findChild<QShortcut*>(QStringLiteral("SaveLogShortcut"));
    ASSERT_NE(save, nullptr);
    emit save->activated();
    ASSERT_EQ(fileDialogs.proposed.size(), 1u);
    EXPECT_EQ(QFileInfo(fileDialogs.proposed[0]).fileName(),
              QStringLiteral("通讯信息2026年03月07日 09时05分02秒.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("log.txt")));
}

TEST_F(WindowBasics, F5WithoutPagesLeavesTheSettingsPageInView) {
    TMainForm& f = Show();
    ASSERT_EQ(f.PageControl0->currentWidget(), f.Connection().Setup);
    auto* reread = f.findChild<QShortcut*>(QStringLiteral("RereadPageShortcut"));
    ASSERT_NE(reread, nullptr);
    emit reread->activated();
    EXPECT_EQ(f.PageControl0->currentWidget(), f.Connection().Setup);
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(WindowBasics, TabGoesDownTheSettingsPageAndItsRowsThenToTheBottomBar) {
    // The rows of the waveform, the scan, the line monitor and the language
    // are other features' but sit on the page; the keyboard takes them in
    // their place, not after the bar.
    TMainForm& f = Show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Connection().nrDeviceBox1->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    while (visited.size() < 20 && visited.back() != QStringLiteral("_OpenCommBtn")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited.join(' ').toStdString(),
              "nrDeviceBox1 bpsSel Stop Parity Addr TimeOut CommDelayBeforeSendEdit "
              "CommRetryTimesEdit QLINKFChkBox GraphEdit GraphBtn ScanBtn ScanAllChk MonitorBtn "
              "ScanBusBtn BusAddressEdit LanguageBox _OpenCommBtn");
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(WindowBasics, TheLogWindowOpensBesideOnceThenWhereItWasLeft) {
    TMainForm& f = Show();
    f.move(20, 30);
    ASSERT_TRUE(f.CommLog().ShowCommInfoChk->isChecked());
    f.ShowCommInfoChkClick();
    ASSERT_TRUE(f.CommLog().CommInfoFrm->isVisible());
    const QRect main = f.frameGeometry();
    const QRect log = f.CommLog().CommInfoFrm->frameGeometry();
    EXPECT_FALSE(main.intersects(log) && log.topLeft() == main.topLeft())
        << "opened over the main window";
    // Where there is no room beside (the offscreen screen is 800 px wide),
    // never over the buttons of the bottom bar.
    for (QPushButton* b : {f.Connection()._OpenCommBtn, f.Pages().SetPasswordBtn})
        EXPECT_FALSE(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).intersects(log))
            << b->objectName().toStdString();

    // The user moves it, hides and shows it: it comes back there, not beside.
    f.CommLog().CommInfoFrm->move(140, 90);
    f.CommLog().ShowCommInfoChk->setChecked(false);
    f.ShowCommInfoChkClick();
    f.CommLog().ShowCommInfoChk->setChecked(true);
    f.ShowCommInfoChkClick();
    EXPECT_EQ(f.CommLog().CommInfoFrm->pos(), QPoint(140, 90));
}

}  // namespace
}  // namespace tarvo
