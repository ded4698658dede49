// On the 1366x768 screen of the laptops technicians carry, no text of the
// main window and the log window is cut off, in either language: labels,
// buttons, check boxes, tabs, list texts and the grids' headers and cells,
// measured with the font in use. English words are longer than the Chinese
// they stand for, which is where cut-offs come from.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

#include "connect_fixture.h"
#include "language/AppLanguage.h"
#include "paramdb/ParamDb.h"
#include "ui/UiLanguage.h"
#include "ui/commlog/CommInfoForm.h"

namespace tarvo::test {
namespace {

// The screen less a title bar and a task bar.
constexpr int kScreenWidth = 1366;
constexpr int kUsableHeight = 768 - 68;

QString Shown(QString text) {
    return text.remove(QLatin1Char('&'));  // the mnemonic marker takes no room
}

int Advance(const QWidget& w, const QString& text) {
    int widest = 0;
    for (const QString& line : Shown(text).split(QLatin1Char('\n')))
        widest = std::max(widest, w.fontMetrics().horizontalAdvance(line));
    return widest;
}

class TextFit : public ConnectedWindow {
  protected:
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
            if (!w->isVisible() || w->window() != top) continue;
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
};

TEST_F(TextFit, NoTextIsCutOffAt1366x768InEitherLanguage) {
    Start({});
    form->resize(kScreenWidth, kUsableHeight);
    Pump(50);
    EXPECT_LE(form->minimumSizeHint().width(), kScreenWidth);
    EXPECT_LE(form->minimumSizeHint().height(), kUsableHeight);
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    for (Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(LanguageCode(language));
        SwitchLanguage(language);
        Pump(100);
        EXPECT_EQ(form->size(), QSize(kScreenWidth, kUsableHeight));
        const QStringList cut = CutOffEverywhere();
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        TCommInfoFrm* log = form->CommLog().CommInfoFrm;
        log->show();
        Pump(50);
        const QStringList logCut = CutOff(log);
        EXPECT_TRUE(logCut.isEmpty()) << logCut.join('\n').toStdString();
        log->hide();
    }
}

}  // namespace
}  // namespace tarvo::test
