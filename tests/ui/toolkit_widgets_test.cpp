// The small widgets that stand in for the component packs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "GuiTestSupport.h"
#include "ui/toolkit/CrossEdit.h"
#include "ui/toolkit/LogView.h"
#include "ui/toolkit/PlainCellDelegate.h"
#include "ui/toolkit/StatusPanel.h"
#include "ui/toolkit/ToggleSwitch.h"

namespace tarvo {
namespace {

using test::Message;

class ToolkitWidgets : public ::testing::Test {
  protected:
    // No widget can be built without a QApplication, so each test makes sure one exists before any
    // widget below is constructed.
    void SetUp() override { test::EnsureApplication(); }
};

// Where a cell's text was drawn: the box of pixels unlike the cell's corner.
QRect InkBox(const QImage& image, const QRect& cell) {
    // The ground colour is sampled two pixels in from the corner, and the scans skip the cell's
    // outermost rows and columns, so lines drawn on the cell's edge are never taken for text.
    const QRgb ground = image.pixel(cell.topLeft() + QPoint(2, 2));
    // Uniting an empty QRect with a 1x1 rect gives that rect, so the box grows to the bounding box
    // of every differing pixel and stays empty when the cell holds no ink.
    QRect box;
    for (int y = cell.top() + 1; y < cell.bottom(); ++y)
        for (int x = cell.left() + 1; x < cell.right(); ++x)
            if (image.pixel(x, y) != ground) box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(ToolkitWidgets, PlainCellsLookAsTheStylesCellsDo) {
    // Right-aligned figures, one on a coloured ground, one greyed, one
    // left-aligned; words the figures' font may lack; the selected cell.
    constexpr int kCells = 6;
    // Builds the same one-row table twice, once with the style's own delegate and once with
    // PlainCellDelegate, so the two grabs can be compared cell by cell.
    auto render = [](bool plain, std::vector<QRect>* cells) {
        QTableWidget table(1, kCells);
        // The delegate is parented to the table, so Qt deletes it with the table when the lambda
        // returns.
        if (plain) table.setItemDelegate(new PlainCellDelegate(&table));
        table.setSelectionMode(QAbstractItemView::SingleSelection);
        table.setShowGrid(false);
        table.horizontalHeader()->hide();
        table.verticalHeader()->hide();
        table.resize(720, 60);
        // Cell 0 is a negative figure on a coloured ground, cell 2 is greyed, cells 3 and 4 are
        // left-aligned, cell 4 mixes CJK text with figures, and cell 5 becomes the selected cell.
        const char* texts[] = {"-88888", "1234.5", "21.07", "KVT742", "无应答（自 09:05）", "598"};
        for (int c = 0; c < kCells; ++c) {
            table.setColumnWidth(c, 100);
            auto* item = new QTableWidgetItem(QString::fromUtf8(texts[c]));
            item->setTextAlignment((c == 3 || c == 4 ? Qt::AlignLeft : Qt::AlignRight) |
                                   Qt::AlignVCenter);
            table.setItem(0, c, item);
        }
        // Column 4 is widened after the loop so its longer mixed text fits; the rectangles
        // collected below are read afterwards, so they already reflect the 160-pixel width.
        table.setColumnWidth(4, 160);
        table.item(0, 0)->setBackground(QColor(255, 200, 0));
        table.item(0, 2)->setForeground(Qt::gray);
        // A window out of focus may draw its selection much as the rest.
        QPalette palette = table.palette();
        // A fixed dark highlight with white text makes the selected cell look the same whether or
        // not the test's window has focus.
        palette.setColor(QPalette::Highlight, QColor(0, 0, 160));
        palette.setColor(QPalette::HighlightedText, Qt::white);
        table.setPalette(palette);
        table.setCurrentCell(0, 5);
        cells->clear();
        // visualItemRect is in viewport coordinates; shifting it by the viewport's position puts
        // each rectangle into the coordinates of the grabbed table image.
        for (int c = 0; c < kCells; ++c)
            cells->push_back(
                table.visualItemRect(table.item(0, c)).translated(table.viewport()->pos()));
        // Both images are converted to RGB32 so that their pixel() values can be compared
        // directly.
        return table.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    std::vector<QRect> cells, plainCells;
    const QImage styled = render(false, &cells);
    const QImage plain = render(true, &plainCells);
    // The ink boxes of both images are measured over the styled rectangles, which is only
    // meaningful if both renders lay the cells out identically.
    ASSERT_EQ(cells, plainCells);
    for (int c = 0; c < kCells; ++c) {
        const QRect a = InkBox(styled, cells[c]), b = InkBox(plain, cells[c]);
        ASSERT_FALSE(b.isEmpty()) << "cell " << c << " has no text";
        // One pixel of slack on each edge and on the vertical centre lets the two painters round
        // differently while still catching wrong alignment or padding.
        EXPECT_LE(std::abs(a.left() - b.left()), 1) << "cell " << c;
        EXPECT_LE(std::abs(a.right() - b.right()), 1) << "cell " << c;
        EXPECT_LE(std::abs(a.center().y() - b.center().y()), 1) << "cell " << c;
    }
    EXPECT_EQ(QColor(plain.pixel(cells[0].topLeft() + QPoint(2, 2))), QColor(255, 200, 0));
    // The greyed text has no ink darker than its grey; the others have.
    auto darkest = [&](int c) {
        // The search starts at 255, which is white, and takes the darkest grey level inside the
        // cell's ink box, background pixels included.
        int least = 255;
        const QRect box = InkBox(plain, cells[c]);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                least = std::min(least, qGray(plain.pixel(x, y)));
        return least;
    };
    // Greyed text may not come more than 8 levels below Qt::gray's lightness, while cell 1's
    // normal text must reach under 80; this shows that the foreground colour set on cell 2 is
    // honoured.
    EXPECT_GE(darkest(2), QColor(Qt::gray).lightness() - 8);
    EXPECT_LT(darkest(1), 80);
    // The selected cell: its text in the highlight's own colour, as the
    // style draws it.
    int differing = 0;
    // Every pixel of the selected cell is compared between the two renders, and at most four may
    // differ, so both the highlight ground and the text colour must match what the style draws.
    for (int y = cells[5].top(); y <= cells[5].bottom(); ++y)
        for (int x = cells[5].left(); x <= cells[5].right(); ++x)
            differing += plain.pixel(x, y) != styled.pixel(x, y);
    EXPECT_LE(differing, 4);
}

TEST_F(ToolkitWidgets, CrossEditReadsTheClampedNumberAndEmptyAsMinimum) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"", 1000},
        {"  ", 1000},
        {"1000", 1000},
        {"999", 1000},
        {"10000", 10000},
        {"10001", 10000},
        {"-5", 1000},
        {"4321", 4321},
        {" 2500 ", 2500},
        {"abc", 1000},
        {"99999999999999", 10000},
    };
    // The cases show how Value reads the text with a minimum of 1000 and a maximum of 10000:
    // empty, blank, non-numeric and negative text read as 1000; 999 is raised to 1000; 10001 and a
    // 14-digit number are cut to 10000; spaces around the digits are ignored.
    CrossEdit edit(1000, 10000);
    for (const auto& c : cases) {
        edit.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(edit.Value(), c.value) << "text \"" << c.text << "\"";
    }
}

TEST_F(ToolkitWidgets, CrossEditRefusesTextThatIsNotANumberWhenFocusLeaves) {
    test::RecordingMessages messages;
    CrossEdit edit(0, 255);
    edit.SetMessages(&messages);
    // The lambda sets the text and then sends a synthetic FocusOut with the chosen reason straight
    // to the edit, without moving real focus.
    auto leave = [&](const char* text, Qt::FocusReason reason) {
        edit.setText(QString::fromUtf8(text));
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(&edit, &out);
    };
    leave("12", Qt::TabFocusReason);
    leave("", Qt::MouseFocusReason);
    leave("1x", Qt::ActiveWindowFocusReason);  // switching programs is not leaving
    // A valid number and an empty field leave silently, and "1x" left by a window switch is not
    // checked at all, so no message is recorded yet.
    EXPECT_TRUE(messages.calls.empty());
    leave("1x", Qt::TabFocusReason);
    // Only leaving with "1x" by Tab counts, which yields exactly one error message.
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0], (Message{Message::Error, QStringLiteral("输入错误！")}));
}

TEST_F(ToolkitWidgets, CrossEditInputLimitKeepsAStoredLongerValue) {
    CrossEdit edit(0, 255);
    // With a two-character limit, SetValue can still store and show three digits; the limit only
    // stops typed input, as the "1234" typed below keeps only "12".
    edit.SetInputLimit(2, false);
    edit.SetValue(255);
    EXPECT_EQ(edit.text(), "255");
    EXPECT_EQ(edit.Value(), 255);
    edit.clear();
    QTest::keyClicks(&edit, "1234");
    EXPECT_EQ(edit.text(), "12");

    CrossEdit digits(1000, 10000);
    // With the digits-only flag set, "1a2-3" keeps only its digits, giving "123", which is within
    // the five-character limit.
    digits.SetInputLimit(5, true);
    digits.clear();
    QTest::keyClicks(&digits, "1a2-3");
    EXPECT_EQ(digits.text(), "123");
}

TEST_F(ToolkitWidgets, ToggleSwitchShowsItsTwoTextsAndOnlyAClickRunsTheHandler) {
    ToggleSwitch sw(QStringLiteral("显示通讯信息"), QStringLiteral("隐藏通讯信息"));
    QSignalSpy clicks(&sw, &ToggleSwitch::clicked);
    EXPECT_EQ(sw.text(), QStringLiteral("隐藏通讯信息"));
    // A programmatic setChecked swaps the text to the checked caption but emits no clicked signal;
    // only the click below toggles the switch off and emits clicked once.
    sw.setChecked(true);
    EXPECT_EQ(sw.text(), QStringLiteral("显示通讯信息"));
    EXPECT_EQ(clicks.count(), 0);
    sw.click();
    EXPECT_FALSE(sw.isChecked());
    EXPECT_EQ(sw.text(), QStringLiteral("隐藏通讯信息"));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ToolkitWidgets, StatusPanelShowsCaptionAndColour) {
    StatusPanel panel(QStringLiteral("----------"));
    EXPECT_EQ(panel.text(), QStringLiteral("----------"));
    const QColor face = panel.palette().color(QPalette::Button);
    // Before any status is shown, the background is the palette's Button colour.
    EXPECT_EQ(panel.BackgroundColour(), face);
    panel.ShowStatus("第1次重试", kRed);
    EXPECT_EQ(panel.text(), QStringLiteral("第1次重试"));
    EXPECT_EQ(panel.BackgroundColour(), QColor(255, 0, 0));
    // Showing an empty status with ButtonFace returns both the caption and the colour to the face
    // state checked at the start.
    panel.ShowStatus("", Colour::ButtonFace());
    EXPECT_EQ(panel.text(), QString());
    EXPECT_EQ(panel.BackgroundColour(), face);
}

TEST_F(ToolkitWidgets, LogViewKeepsLinesInTheirColoursAndCountsThem) {
    LogView log;
    EXPECT_EQ(log.LineCount(), 0);
    log.AppendLine("TX:01 67 26 18 00 02 3E 8C ", kBlue);
    log.AppendLine("RX:01 E7 02 EA 31 ", kFuchsia);
    log.AppendLine("寄存器地址错误", kRed);
    EXPECT_EQ(log.LineCount(), 3);
    // Lines are joined by "\n" with no trailing newline, and each line keeps the exact colour it
    // was appended with.
    EXPECT_EQ(log.toPlainText(),
              QStringLiteral("TX:01 67 26 18 00 02 3E 8C \nRX:01 E7 02 EA 31 \n寄存器地址错误"));
    EXPECT_EQ(log.LineColour(0), QColor(0, 0, 255));
    EXPECT_EQ(log.LineColour(1), QColor(255, 0, 255));
    EXPECT_EQ(log.LineColour(2), QColor(255, 0, 0));
    // ClearLines resets the count as well as the text, so counting starts again from the first
    // line appended afterwards.
    log.ClearLines();
    EXPECT_EQ(log.LineCount(), 0);
    log.AppendLine("after clear", kBlue);
    EXPECT_EQ(log.LineCount(), 1);
    EXPECT_EQ(log.toPlainText(), "after clear");
}

TEST_F(ToolkitWidgets, LogViewCountsEveryLineUpToTheMastersLimit) {
    // The master clears the log when the count passes 5000: the count must
    // be exact at that size.
    LogView log;
    // One line past 5000 must still be counted, or a check against that limit would never fire.
    for (int i = 0; i < 5001; ++i) log.AppendLine("TX:01 ", kBlue);
    EXPECT_EQ(log.LineCount(), 5001);
}

TEST_F(ToolkitWidgets, LogViewSavesPlainUtf8TextAndReportsAFailedWrite) {
    test::ScratchFolder dir;
    LogView log;
    log.AppendLine("TX:01 03 ", kBlue);
    log.AppendLine("仪表应答超时", kRed);
    QString error;
    const std::string path = dir.File("log.txt");
    // Unlike toPlainText, the saved file ends each line, the last one included, with "\n", and the
    // CJK text is written as UTF-8.
    ASSERT_TRUE(log.SavePlainText(QString::fromStdString(path), &error)) << error.toStdString();
    EXPECT_EQ(test::ReadText(path), "TX:01 03 \n仪表应答超时\n");

    // Saving into a folder that does not exist returns false, fills the error text, and leaves the
    // lines in the view.
    EXPECT_FALSE(log.SavePlainText(QString::fromStdString(dir.File("no/such/log.txt")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(log.LineCount(), 2);
}

TEST_F(ToolkitWidgets, LogViewSavedOnAFullDiskIsAFailureAndTheOldFileStays) {
    test::SmallDisk disk;
    // Mounting a tmpfs needs root, so without root the test is skipped rather than failed.
    if (!disk.Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string path = disk.Path() + "/log.txt";
    test::WriteText(path, "old\n");
    // The disk is filled only after "old\n" is written, so the save can fail while the existing
    // file must still read "old\n" afterwards.
    disk.Fill();
    // A log that fits Qt's write buffer: only the flush meets the full disk.
    LogView log;
    log.AppendLine("TX:01 03 00 00 00 02 C4 0B ", kBlue);
    QString error;
    EXPECT_FALSE(log.SavePlainText(QString::fromStdString(path), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(test::ReadText(path), "old\n");
}

}  // namespace
}  // namespace tarvo
