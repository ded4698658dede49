// On the 1366x768 screen of the laptops technicians carry, no text of the
// main window and the log window is cut off, in either language, at that
// size and at the smallest the window allows: labels, buttons, check boxes,
// tabs, list texts and the grids' headers and cells, measured with the font
// in use. English words are longer than the Chinese they stand for, which is
// where cut-offs come from. On such a screen the main window opens wholly
// on it, its live values shown, and the log window opens over none of its
// controls.
//
// Run offscreen, the screen is made 1366x700 (768 less a task bar and a
// title bar). Pictures of that screen in both languages, with the log
// window open, are saved when TARVO_SCREENSHOT_DIR is set, under a real
// display of that size:
//   TARVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a
//     -s "-screen 0 1366x768x24" build/tests/e2e/text_fit_test
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

#include "connect_fixture.h"
#include "language/AppLanguage.h"
#include "paramdb/ParamDb.h"
#include "ui/UiLanguage.h"
#include "ui/bus/BusController.h"
#include "ui/bus/BusPage.h"
#include "ui/commlog/CommInfoForm.h"
#include "ui/toolkit/ParamGrid.h"

namespace tarvo::test {
namespace {

// The screen less a title bar and a task bar.
constexpr int kScreenWidth = 1366;
constexpr int kUsableHeight = 768 - 68;

// The offscreen platform's one screen, made that size before the
// application starts: the file that says so, read once at its start.
const QString kScreenFile = [] {
    // Unset, the tests' application is made offscreen.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
    if (platform != QLatin1String("offscreen")) return QString();
    const QString path = QDir::temp().filePath(
        QStringLiteral("tarvo-text-fit-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"laptop\", \"x\": 0, \"y\": 0, "
                              "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                              "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(kScreenWidth)
                   .arg(kUsableHeight)
                   .toUtf8());
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
    return path;
}();

QString Shown(QString text) {
    return text.remove(QLatin1Char('&'));  // the mnemonic marker takes no room
}

int Advance(const QWidget& w, const QString& text) {
    int widest = 0;
    for (const QString& line : Shown(text).split(QLatin1Char('\n')))
        widest = std::max(widest, w.fontMetrics().horizontalAdvance(line));
    return widest;
}

// Visible and given room: a part a splitter folded away is not shown.
bool Shown(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) return false;
    return true;
}

// Where a control of `w`'s window is on the screen: a button, a field, a
// list, a tab bar, or the part of a parameter grid its columns fill.
std::vector<QRect> Controls(QWidget* top) {
    std::vector<QRect> found;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!Shown(w) || w->window() != top) continue;
        QRect r;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QLineEdit*>(w) || qobject_cast<QTabBar*>(w)) {
            r = w->rect();
        } else if (auto* grid = qobject_cast<ParamGrid*>(w)) {
            int width = 0;
            for (int c = 0; c < grid->columnCount(); ++c) width += grid->columnWidth(c);
            r = QRect(0, 0, width, grid->height());
        } else {
            continue;
        }
        found.push_back(QRect(w->mapToGlobal(r.topLeft()), r.size()));
    }
    return found;
}

class TextFit : public ConnectedWindow {
  protected:
    void SetUp() override {
        ConnectedWindow::SetUp();
        if (!kScreenFile.isEmpty()) QFile::remove(kScreenFile);
    }
    void TearDown() override {
        ConnectedWindow::TearDown();
        SwitchLanguage(Language::Chinese);
    }

    // Every visible text of the window `top` too narrow for its text.
    static QStringList CutOff(QWidget* top) {
        QStringList found;
        const auto note = [&](const QWidget* w, const QString& text, int need, int have) {
            if (need > have)
                found << QStringLiteral("%1 \"%2\": needs %3 px, has %4")
                             .arg(QString::fromLatin1(w->metaObject()->className()), text)
                             .arg(need)
                             .arg(have);
        };
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (!Shown(w) || w->window() != top) continue;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                if (label->wordWrap() || label->text().isEmpty() ||
                    label->textFormat() == Qt::RichText)
                    continue;
                const QMargins m = label->contentsMargins();
                note(label, label->text(), Advance(*label, label->text()) + 2 * label->margin(),
                     label->width() - m.left() - m.right());
            } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
                QStyleOptionButton option;
                option.initFrom(check);
                const int indicator =
                    check->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, check) +
                    check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, check);
                note(check, check->text(), indicator + Advance(*check, check->text()),
                     check->width());
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                if (button->text().isEmpty()) continue;
                // A push button's text needs at least a few pixels of frame on each side.
                note(button, button->text(), Advance(*button, button->text()) + 2 * 4,
                     button->width());
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                if (combo->isEditable() || combo->currentText().isEmpty()) continue;
                QStyleOptionComboBox option;
                option.initFrom(combo);
                const QRect text = combo->style()->subControlRect(
                    QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
                note(combo, combo->currentText(), Advance(*combo, combo->currentText()),
                     text.width());
            } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
                // The style pads a tab's text by this much in all.
                const int pad =
                    tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
                for (int i = 0; i < tabs->count(); ++i)
                    note(tabs, tabs->tabText(i), Advance(*tabs, tabs->tabText(i)) + pad,
                         tabs->tabRect(i).width());
            } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
                // Headers, names, values and option texts of the grids.
                const bool lastStretches = table->horizontalHeader()->stretchLastSection();
                // An item's text keeps this margin on each side, and the grid line a pixel.
                const int pad =
                    2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) +
                         1) +
                    1;
                for (int r = 0; r < table->rowCount(); ++r)
                    for (int c = 0; c < table->columnCount(); ++c) {
                        const QTableWidgetItem* item = table->item(r, c);
                        if (!item || item->text().isEmpty()) continue;
                        const int have =
                            lastStretches && c == table->columnCount() - 1
                                ? table->viewport()->width() - table->columnViewportPosition(c)
                                : table->columnWidth(c);
                        note(table, item->text(), Advance(*table, item->text()) + pad, have);
                    }
            }
        }
        return found;
    }

    // The texts cut off on each tab of the window, each parameter page shown.
    QStringList CutOffEverywhere() {
        QStringList found;
        QTabWidget* top = form->PageControl0;
        for (int t = 0; t < top->count(); ++t) {
            top->setCurrentIndex(t);
            Pump(50);
            found << CutOff(form.get());
        }
        top->setCurrentIndex(0);
        for (const QString& name : PageNames()) {
            if (!ShowPage(name)) continue;
            Pump(50);
            found << CutOff(form.get());
        }
        found.removeDuplicates();
        return found;
    }

    // The main window in the language in force: its smallest size holds
    // everything and fits the screen, and no text is cut at the screen's
    // size nor at that smallest size.
    void ExpectWindowFits() {
        EXPECT_LE(form->minimumSizeHint().width(), kScreenWidth);
        EXPECT_LE(form->minimumSizeHint().height(), kUsableHeight);
        for (const QSize size : {QSize(kScreenWidth, kUsableHeight), QSize(1, 1)}) {
            form->resize(size);
            Pump(50);
            SCOPED_TRACE(
                QStringLiteral("%1x%2").arg(form->width()).arg(form->height()).toStdString());
            const QStringList cut = CutOffEverywhere();
            EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        }
    }
};

TEST_F(TextFit, NoTextIsCutOffAt1366x768NorAtTheSmallestSizeInEitherLanguage) {
    Start({});
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    for (Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(LanguageCode(language));
        SwitchLanguage(language);
        Pump(100);
        ExpectWindowFits();
        TCommInfoFrm* log = form->CommLog().CommInfoFrm;
        log->show();
        for (const QSize size : {QSize(kScreenWidth, kUsableHeight), QSize(1, 1)}) {
            log->resize(size);
            Pump(50);
            const QStringList logCut = CutOff(log);
            EXPECT_TRUE(logCut.isEmpty()) << logCut.join('\n').toStdString();
        }
        log->hide();
    }
}

// The bottom bar holds most in two states besides a connected module:
// nothing connected, and a module opened from the bus ("返回总线" beside its
// buttons). Both fit the screen with every caption whole.
TEST_F(TextFit, NothingConnectedAndAModuleOpenedFromTheBusFitTheScreenInEitherLanguage) {
    Start({"--module", "1", "--module", "2"});
    form->Bus().SweepFirstByteMs = 80;  // a loaded machine must not miss a module
    const auto fits = [&](const char* state) {
        for (Language language : {Language::Chinese, Language::English}) {
            SCOPED_TRACE(std::string(state) + " " + LanguageCode(language));
            SwitchLanguage(language);
            Pump(100);
            ExpectWindowFits();
            SwitchLanguage(Language::Chinese);
        }
    };
    fits("nothing connected");
    form->Bus().BusAddressEdit->setText("1-2");
    form->Bus().ScanBusBtn->click();
    ASSERT_TRUE(form->WaitIdle(60000));
    ASSERT_EQ(form->Bus().Page->BusTable->rowCount(), 2);
    form->Bus().OpenModule(1);
    ASSERT_TRUE(PumpUntil([&] { return !form->Bus().BackToBusBtn->isHidden(); }, 5000));
    Unlock(AccessCode(0, 3));
    fits("module opened from the bus");
}

TEST_F(TextFit, OnA1366x768ScreenTheWindowShowsItsLiveValuesAndTheLogCoversNoControl) {
    const QString shots = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    for (Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(LanguageCode(language));
        // Opened as the program opens it: centred at the size it has in
        // Chinese, then in the language of the settings file.
        Start({});
        const QRect screen = form->screen()->availableGeometry();
        form->move(screen.center() - form->rect().center());
        SwitchLanguage(language);
        Pump(100);
        EXPECT_TRUE(screen.contains(form->frameGeometry()))
            << form->frameGeometry().x() << "," << form->frameGeometry().y() << " "
            << form->frameGeometry().width() << "x" << form->frameGeometry().height();
        ASSERT_TRUE(Connect());  // the log window opens with the attempt
        Unlock(AccessCode(0, 3));
        ASSERT_NE(ShowPage(PageNames().value(0)), nullptr);
        ASSERT_TRUE(PumpUntil([&] { return !MeasurementCell(1, 1).isEmpty(); }, 5000));
        QWidget* values = form->Measurement().MeasurementGrid;
        EXPECT_TRUE(screen.contains(QRect(values->mapToGlobal(QPoint(0, 0)), values->size())));

        TCommInfoFrm* log = form->CommLog().CommInfoFrm;
        ASSERT_TRUE(log->isVisible());
        EXPECT_TRUE(screen.contains(log->frameGeometry()));
        for (int tab = 0; tab < form->PageControl0->count(); ++tab) {
            form->PageControl0->setCurrentIndex(tab);
            Pump(50);
            for (const QRect& control : Controls(form.get()))
                EXPECT_FALSE(control.intersects(log->frameGeometry()))
                    << "tab " << tab << ": a control at " << control.x() << "," << control.y()
                    << " " << control.width() << "x" << control.height();
        }
        form->PageControl0->setCurrentIndex(0);
        if (!shots.isEmpty()) {
            const auto shoot = [&](const QString& name) {
                Pump(500);
                EXPECT_TRUE(form->screen()->grabWindow(0).save(
                    QDir(shots).filePath(name.arg(LanguageCode(language)))));
            };
            shoot(QStringLiteral("screen-1366x768-%1.png"));
            log->hide();
            shoot(QStringLiteral("screen-1366x768-%1-no-log.png"));
        }
        form->close();
        form.reset();
        sim.Stop();
        SwitchLanguage(Language::Chinese);
    }
}

}  // namespace
}  // namespace tarvo::test
