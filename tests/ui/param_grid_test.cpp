// The parameter grid widget: number formats, growth, read-only cells, lists,
// editors and cell buttons whose handler may clear the grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <cmath>
#include <limits>

#include "GuiTestSupport.h"
#include "ui/toolkit/ParamGrid.h"

namespace tarvo {
namespace {

class ParamGridTest : public ::testing::Test {
  protected:
    // Each test starts from four columns and three rows, with columns 0 and 1 fixed. Row 0 acts as
    // a header row, as EditorFor shows below.
    void SetUp() override {
        test::EnsureApplication();
        grid.setColumnCount(4);
        grid.setRowCount(3);
        grid.SetFixedColumns(2);
    }
    // The application must exist before the grid is constructed.
    struct Application {
        Application() { test::EnsureApplication(); }
    } application;
    ParamGrid grid;
};

// FormatNumber takes a value, a printf-style format and a fallback format. "%d" truncates toward
// zero, so -7.9 gives -7. A huge precision is capped: "%0.99f" gives 17 decimals. Formats it does
// not accept, such as "%s" and "%n", use the fallback "%0.6f". NaN under "%d" gives "nan". 1e30
// under "%d" prints the double's full integer value rather than a fixed-width int.
TEST(ParamGridFormat, PrintsOnlyTheFormatsItUnderstands) {
    struct Case {
        double value;
        const char* format;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0.25, "%0.2f", "0.25"},
        {0.25, "%0.0f", "0"},
        {1.0, "%0.3f", "1.000"},
        {-7.9, "%d", "-7"},
        {2.5, "%.1f", "2.5"},
        {2.5, "%f", "2.500000"},
        {2.5, "%0.99f", "2.50000000000000000"},  // capped: no printf with a huge precision
        {2.5, "%s", "2.500000"},                 // unknown: the fallback, never handed to printf
        {2.5, "%n", "2.500000"},
        {nan, "%d", "nan"},
        {1e30, "%d", "1000000000000000019884624838656"},
    };
    // The format is streamed into the failure message so a broken case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(ParamGrid::FormatNumber(c.value, QString::fromUtf8(c.format), "%0.6f"),
                  QString::fromUtf8(c.text))
            << c.format;
}

// ParamGrid's cell methods take the column first. SetCellInt(1, 5, …) on a three-row grid writes
// row 5, so the grid grows to 6 rows. ClearCells empties texts and removes buttons, but the row
// count stays.
TEST_F(ParamGridTest, WritingPastTheLastRowGrowsTheGridAndClearingKeepsItsSize) {
    grid.SetCellInt(1, 5, 1032);
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.CellText(1, 5), QStringLiteral("1032"));
    grid.AddCellButton(3, 5, QStringLiteral("写入参数"));
    grid.ClearCells();
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.CellText(1, 5), QString());
    EXPECT_EQ(grid.CellButton(3, 5), nullptr);
    // A column outside the grid is ignored, not grown.
    grid.SetCellText(7, 1, QStringLiteral("x"));
    EXPECT_EQ(grid.columnCount(), 4);
}

TEST_F(ParamGridTest, FixedAndReadOnlyCellsGetNoEditorOthersTheOneTheOwnerChooses) {
    // The type handler starts from Text and may change the kind. It is only asked about cells
    // outside the fixed columns and row 0.
    grid.SetEditorTypeHandler([](ParamGrid&, int col, int, ParamGrid::EditorKind& kind) {
        if (col == 2) kind = ParamGrid::EditorKind::List;
    });
    grid.SetEditorPropHandler([](ParamGrid&, int col, int row, QStringList& list) {
        if (col == 2 && row == 1)
            list << "9600bps"
                 << "19.2Kbps";
    });
    EXPECT_EQ(grid.EditorFor(0, 1), ParamGrid::EditorKind::None);  // fixed column
    EXPECT_EQ(grid.EditorFor(2, 0), ParamGrid::EditorKind::None);  // header row
    EXPECT_EQ(grid.EditorFor(2, 1), ParamGrid::EditorKind::List);
    EXPECT_EQ(grid.EditorFor(3, 1), ParamGrid::EditorKind::Text);
    // Read-only beats the handler's choice and also clears Qt::ItemIsEditable. Turning it off sets
    // the flag again. Note that QTableWidget::item takes the row first, so item(1, 2) is cell (2,
    // 1).
    grid.SetCellReadOnly(2, 1, true);
    EXPECT_EQ(grid.EditorFor(2, 1), ParamGrid::EditorKind::None);
    EXPECT_FALSE(grid.item(1, 2)->flags() & Qt::ItemIsEditable);
    grid.SetCellReadOnly(2, 1, false);
    EXPECT_TRUE(grid.item(1, 2)->flags() & Qt::ItemIsEditable);

    // SelectListEntry picks by index from the property handler's list. The list has two entries,
    // so index 2 fails and the text is left alone. ListPosition gives -1 for text that matches no
    // entry.
    EXPECT_TRUE(grid.SelectListEntry(2, 1, 1));
    EXPECT_EQ(grid.CellText(2, 1), QStringLiteral("19.2Kbps"));
    EXPECT_EQ(grid.ListPosition(2, 1), 1);
    EXPECT_FALSE(grid.SelectListEntry(2, 1, 2));
    EXPECT_EQ(grid.CellText(2, 1), QStringLiteral("19.2Kbps"));
    grid.SetCellText(2, 1, QStringLiteral("7 (无此选项)"));
    EXPECT_EQ(grid.ListPosition(2, 1), -1);

    // The list editor offers exactly the handler's entries and stores the choice.
    grid.SetCellText(2, 1, QStringLiteral("9600bps"));
    const QModelIndex index = grid.model()->index(1, 2);
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(grid.itemDelegate()->createEditor(&grid, option, index));
    auto* box = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    // setEditorData selects the entry equal to the cell text, so "9600bps" gives index 0.
    // setModelData then writes the chosen entry's text back.
    grid.itemDelegate()->setEditorData(box, index);
    EXPECT_EQ(box->currentIndex(), 0);
    box->setCurrentIndex(1);
    grid.itemDelegate()->setModelData(box, grid.model(), index);
    EXPECT_EQ(grid.CellText(2, 1), QStringLiteral("19.2Kbps"));
}

// The format handler is told whether a number is being formatted. Where it leaves the format
// unchanged, the default of six decimals applies.
TEST_F(ParamGridTest, NumbersFollowTheFormatHandlerAndReadBackStrictly) {
    grid.SetFloatFormatHandler([](ParamGrid&, int col, int, bool isNumber, QString& format) {
        if (isNumber && col == 2) format = QStringLiteral("%0.3f");
    });
    grid.SetCellFloat(2, 1, 1.0);
    EXPECT_EQ(grid.CellText(2, 1), QStringLiteral("1.000"));
    grid.SetCellFloat(3, 1, 1.0);  // the handler leaves the default
    EXPECT_EQ(grid.CellText(3, 1), QStringLiteral("1.000000"));

    long long whole = 0;
    double real = 0;
    EXPECT_TRUE(grid.CellFloat(2, 1, &real));
    EXPECT_EQ(real, 1.0);
    // Reading back is strict: "1.000" parses as a float but not as an integer, and "inf" is
    // refused as a float.
    EXPECT_FALSE(grid.CellInt(2, 1, &whole));
    grid.SetCellText(2, 2, QStringLiteral("inf"));
    EXPECT_FALSE(grid.CellFloat(2, 2, &real));
}

// The click handler is not called inside the click; it only runs once events are processed.
// ClearCells in the handler removes the clicked button through deferred deletion, so the QPointer
// turns null only after DeferredDelete events are sent.
TEST_F(ParamGridTest, AButtonClickArrivesAfterDeliveryAndMayClearTheGrid) {
    std::vector<std::pair<int, int>> clicks;
    grid.SetButtonClickHandler([&](ParamGrid& g, int col, int row) {
        clicks.emplace_back(col, row);
        g.ClearCells();  // deletes the button that was clicked
    });
    grid.AddCellButton(3, 2, QStringLiteral("写入参数"));
    QPointer<QPushButton> button = grid.CellButton(3, 2);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(clicks.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(3, 2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(button);
}

// The click is queued and the grid is deleted before the event loop runs. The pending delivery
// must then be dropped, because the handler would otherwise get a destroyed grid.
TEST(ParamGridLifetime, AClickPendingWhenTheGridIsDestroyedIsDropped) {
    test::EnsureApplication();
    bool called = false;
    auto* grid = new ParamGrid;
    grid->setColumnCount(4);
    grid->setRowCount(2);
    grid->SetButtonClickHandler([&](ParamGrid&, int, int) { called = true; });
    grid->AddCellButton(3, 1, QStringLiteral("写入参数"));
    grid->CellButton(3, 1)->click();
    delete grid;
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tarvo
