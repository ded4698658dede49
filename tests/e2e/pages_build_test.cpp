// "输入密码并读取参数": which pages each access level and catalogue gets, the
// first page read at once, a cancelled dialog, a second press.
#include <QPushButton>
#include <QTabWidget>

#include "connect_fixture.h"
#include "paramdb/ParamDb.h"
#include "ui/pages/ParamPage.h"
#include "ui/toolkit/ParamGrid.h"

namespace tarvo::test {
namespace {

// Builds prefix followed by each number from first to last inclusive, e.g. ("输入", 1, 3) gives 输入1,
// 输入2, 输入3; the result is empty when first is greater than last.
QStringList Numbered(const char* prefix, int first, int last) {
    QStringList names;
    for (int i = first; i <= last; ++i) names << QString::fromUtf8(prefix) + QString::number(i);
    return names;
}

// Joins the lists in the given order, keeping duplicates.
QStringList Concat(std::initializer_list<QStringList> parts) {
    QStringList all;
    for (const QStringList& p : parts) all << p;
    return all;
}

// Level 0 means no code at all. Any other level n uses AccessCode(0, n - 1), so level 4 gives
// AccessCode(0, 3), the code the other tests use for level 4.
int32_t CodeOfLevel(int level) {
    return level == 0 ? 0 : AccessCode(0, level - 1);
}

// When exact is non-empty, the page names must equal it, order included. present and absent are
// checked as well, either way.
struct LevelCase {
    int level;
    QStringList exact;    // empty: only the checks below
    QStringList present;  // names that must be there
    QStringList absent;   // names that must not
};

// firmware and channels are passed to the simulator as the values of --firmware and --channels.
struct CatalogueCase {
    const char* firmware;
    const char* channels;
    std::vector<LevelCase> levels;
};

TEST_F(ConnectedWindow, EachLevelAndCatalogueGetsItsPagesInCatalogueOrder) {
    const QString backup = QStringLiteral("备份");
    const QString features = QStringLiteral("通讯特性");
    const QStringList inputs = Numbered("输入", 1, 8);
    const QStringList module = {QStringLiteral("公共参数"), QStringLiteral("通讯")};
    // Firmware 134 has no 通讯特性 page. Under 136, level 3 gets 通讯特性 but not 备份, while level 2 gets
    // 备份 but not 通讯特性.
    const CatalogueCase cases[] = {
        {"134", "8", {{4, Concat({inputs, module, Numbered("标定", 1, 8), {backup}}), {}, {}}}},
        {"136",
         "8",
         {{4, Concat({inputs, module, Numbered("标定", 1, 8), {features, backup}}), {}, {}},
          {3, {}, {features}, {backup}},
          {2, {}, {backup}, {features}}}},
        // The calibration pages of channels 7 and 8 go; their input pages stay.
        {"136",
         "6",
         {{4, Concat({inputs, module, Numbered("标定", 1, 6), {features, backup}}), {}, {}}}},
    };
    // Each case starts its own simulator and window, and the loop's end closes and drops them so
    // the next Start begins from nothing.
    for (const CatalogueCase& c : cases) {
        Start({"--firmware", c.firmware, "--channels", c.channels});
        ASSERT_TRUE(Connect());
        // The levels of one case are unlocked one after another on the same connection, each press
        // replacing the code stored by the one before.
        for (const LevelCase& l : c.levels) {
            // Labels any failure with the case, e.g. "136/8 level 3".
            SCOPED_TRACE(std::string(c.firmware) + "/" + c.channels + " level " +
                         std::to_string(l.level));
            Unlock(CodeOfLevel(l.level));
            const QStringList names = PageNames();
            if (!l.exact.isEmpty()) EXPECT_EQ(names, l.exact);
            for (const QString& n : l.present) EXPECT_TRUE(names.contains(n)) << n.toStdString();
            for (const QString& n : l.absent) EXPECT_FALSE(names.contains(n)) << n.toStdString();
            // After each unlock the pages are ready, copying is possible and polling is back on.
            EXPECT_TRUE(form->Pages().PagesReady);
            EXPECT_TRUE(form->Maintenance().DuplicateBtn->isEnabled());
            EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());
        }
        EXPECT_TRUE(messages.calls.empty());
        form->close();
        form.reset();
        sim.Stop();
    }
}

TEST_F(ConnectedWindow, TheFirstPageIsReadAtOnceAndAgainOnEveryPressWithTheSameCode) {
    Start({});
    ASSERT_TRUE(Connect());
    size_t mark = RecordSize();
    Unlock(CodeOfLevel(4));
    const QStringList first = PageNames();
    // Counts the first fill's foreground requests. The second press with the same code must send
    // exactly as many, so it reads the first page again instead of skipping the read.
    const size_t firstFill = Foreground(mark).size();
    EXPECT_GT(firstFill, 0u);
    // The first page, index 0, is the one selected and read.
    EXPECT_EQ(form->Pages().PageControl1->currentIndex(), 0);

    mark = RecordSize();
    Unlock(CodeOfLevel(4));
    EXPECT_EQ(PageNames(), first);
    EXPECT_EQ(Foreground(mark).size(), firstFill);
}

TEST_F(ConnectedWindow, ACancelledDialogKeepsThePagesButTheyReadNothingUntilConfirmed) {
    Start({});
    ASSERT_TRUE(Connect());
    Unlock(CodeOfLevel(4));
    const QStringList pages = PageNames();

    // A second press whose dialog is dismissed: the pages and the stored level-4 code stay, but
    // PagesReady drops.
    Unlock(CodeOfLevel(1), false);
    EXPECT_EQ(PageNames(), pages);
    EXPECT_FALSE(form->Pages().PagesReady);
    EXPECT_EQ(ParamAccessCode(), CodeOfLevel(4));
    EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());
    const size_t mark = RecordSize();
    // Switching pages would normally start a fill; while the pages are not ready, nothing goes on
    // the line.
    form->Pages().PageControl1->setCurrentIndex(3);
    EXPECT_TRUE(Foreground(mark).empty());
}

}  // namespace
}  // namespace tarvo::test
