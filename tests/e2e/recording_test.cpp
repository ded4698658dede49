// Recording live values to CSV against the simulated module: the header
// block, rows with a channel's decimals, the markers of switched-off and
// out-of-range channels, a lost link, and the controls around it.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

#include "connect_fixture.h"
#include "ui/measurement/RecordingPanel.h"

namespace tarvo::test {
namespace {

// Splits on CRLF and drops each terminator, so "a\r\nb\r\n" gives {"a", "b"} with `from` ending at
// 6, the text's size; for "a\r\nb" the trailing "b" is not returned and `from` stops at 3, failing
// the check. Empty text gives no lines and passes.
std::vector<std::string> CsvLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(text.substr(from, end - from));
    EXPECT_EQ(from, text.size()) << "the file ends with a complete line";
    return lines;
}

// Splits on every comma with no quoting; Qt keeps empty parts by default, so ",," yields three
// empty cells, which the row checks below rely on.
QStringList Cells(const std::string& line) {
    return QString::fromStdString(line).split(QLatin1Char(','));
}

// Routes the record button's file dialog through scripted answers, so each start writes run.csv in
// the test folder unless a test changes `dialogs.answer`.
class Recording : public ConnectedWindow {
  protected:
    void SetUp() override {
        ConnectedWindow::SetUp();
        options.fileDialogs = &dialogs;
        dialogs.answer = QString::fromStdString(dir.File("run.csv"));
    }
    RecordingPanel& Panel() { return *form->Measurement().Recording; }
    // Pumps until the recording has `rows` rows or `ms` have passed.
    bool WaitForRows(int64_t rows, int ms) {
        // Checks before each 50 ms pump, so a count already reached returns at once; 5000 ms
        // allows at most 100 pumps, and the last check catches rows that arrived during the final
        // pump.
        for (int waited = 0; waited < ms; waited += 50) {
            if (Panel().Recorder().Rows() >= rows) return true;
            Pump(50);
        }
        return Panel().Recorder().Rows() >= rows;
    }
    ScriptedFileDialogs dialogs;
};

TEST_F(Recording, WritesTheModuleTheLineAndEveryValueAsTheGridShowsIt) {
    // Channel 1 shows three places; 2 is off, 3 over and 4 under range.
    Start({"--channels", "4", "--off", "2", "--over", "3", "--under", "4", "--set", "519=3"});
    EXPECT_FALSE(Panel().RecordBtn->isEnabled()) << "nothing to record before connecting";
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Panel().RecordBtn->isEnabled());
    // The three places set for channel 1 are what `number(0)` later demands of every value in the
    // third column.
    ASSERT_EQ(form->Session().Module().decimals[0], 3);

    Panel().RecordBtn->click();
    ASSERT_EQ(dialogs.proposed.size(), 1u);
    // The proposal is a default name ending in an 8-digit date and 6-digit time; the scripted
    // answer, not this name, is the file used.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/测量记录_\\d{8}_\\d{6}\\.csv$"))
                    .match(dialogs.proposed[0])
                    .hasMatch())
        << dialogs.proposed[0].toStdString();
    EXPECT_EQ(Panel().RecordBtn->text(), QStringLiteral("停止记录"));
    ASSERT_TRUE(WaitForRows(5, 5000));
    EXPECT_TRUE(Panel().RecordLabel->text().contains(QStringLiteral("run.csv")));
    EXPECT_TRUE(Panel().RecordLabel->text().contains(QStringLiteral("行")));

    // With polling held, the grid keeps the last message the file got.
    form->SetPolling(false);
    Pump(200);
    QStringList grid;
    // Row 0 is skipped as the header; `grid[i]` lines up with CSV column i + 2, so `grid[4]` and
    // `grid[5]` match the two cold junction columns.
    for (int r = 1; r < form->Measurement().MeasurementGrid->rowCount(); ++r)
        grid << form->Measurement().MeasurementGrid->item(r, 1)->text();
    form->SetPolling(true);

    // A lost link: the rows go on, empty, marked.
    const int64_t before = Panel().Recorder().Rows();
    // Stopping the simulator drops the link while recording goes on; two more rows prove rows keep
    // coming without answers.
    ASSERT_TRUE(sim.Stop());
    ASSERT_TRUE(WaitForRows(before + 2, 8000));
    Panel().RecordBtn->click();
    EXPECT_EQ(Panel().RecordBtn->text(), QStringLiteral("开始记录"));
    EXPECT_TRUE(Panel().RecordLabel->text().startsWith(QStringLiteral("已停止")));
    const int64_t rows = Panel().Recorder().Rows();
    EXPECT_TRUE(messages.calls.empty());

    const std::string text = ReadText(dir.File("run.csv"));
    // A UTF-8 byte order mark opens the file and is cut off before the lines are split.
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<std::string> lines = CsvLines(text.substr(3));
    // Ten header lines (seven settings, start time, a blank line, column names) precede one line
    // per recorded row.
    ASSERT_EQ(lines.size(), size_t(10 + rows));
    const std::vector<std::string> header(lines.begin(), lines.begin() + 10);
    EXPECT_EQ(header, (std::vector<std::string>{
                          "仪表,KVT742-136", "固件版本,136", "通讯端口,COM100", "通讯速率bps,19200",
                          "校验方式,偶校验", "停止位,1", "从站地址,1", header[7], "",
                          "时间,经过秒数,通道1,通道2,通道3,通道4,冷端CH1,冷端CH8,状态"}));
    const QRegularExpression time(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));
    EXPECT_TRUE(header[7].starts_with("开始时间,"));
    EXPECT_TRUE(
        time.match(QString::fromStdString(header[7].substr(header[7].find(',') + 1))).hasMatch())
        << header[7];

    // Each value with its channel's places; numbers only where there are values.
    auto number = [&](int row) {
        // For a channel with 3 decimals this builds ^-?\d+\.\d{3}$, which takes "23.456" or
        // "-0.100" but not "23.46".
        return QRegularExpression(
            QStringLiteral("^-?\\d+\\.\\d{%1}$").arg(form->Session().Module().decimals[row]));
    };
    double lastElapsed = -1;
    int lost = 0;
    for (int64_t i = 0; i < rows; ++i) {
        const QStringList cells = Cells(lines[10 + i]);
        ASSERT_EQ(cells.size(), 9) << lines[10 + i];
        EXPECT_TRUE(time.match(cells[0]).hasMatch()) << lines[10 + i];
        // Elapsed seconds must never go down from one row to the next; the first row is checked
        // against -1.
        const double elapsed = cells[1].toDouble();
        EXPECT_GE(elapsed, lastElapsed);
        lastElapsed = elapsed;
        // A lost-link row leaves all six value columns empty and is skipped past the value checks.
        if (cells[8] == QStringLiteral("通讯中断")) {
            ++lost;
            for (int c = 2; c < 8; ++c) EXPECT_EQ(cells[c], QString()) << lines[10 + i];
            continue;
        }
        // Any good row after a lost one fails here.
        EXPECT_EQ(lost, 0) << "once the link is lost it stays lost";
        EXPECT_TRUE(number(0).match(cells[2]).hasMatch()) << lines[10 + i];
        // Switched-off and out-of-range channels leave their columns empty; their markers appear
        // only in the status column.
        EXPECT_EQ(cells.mid(3, 3), QStringList({"", "", ""}));
        EXPECT_TRUE(number(4).match(cells[6]).hasMatch()) << lines[10 + i];
        EXPECT_TRUE(number(5).match(cells[7]).hasMatch()) << lines[10 + i];
        EXPECT_EQ(cells[8], QStringLiteral("通道2:------ 通道3:+OL 通道4:-OL"));
    }
    EXPECT_GE(lost, 2);
    // The row taken last before the hold is the one the grid shows.
    const QStringList held = Cells(lines[10 + before - 1]);
    EXPECT_EQ(held[2], grid[0]);
    EXPECT_EQ(held[6], grid[4]);
    EXPECT_EQ(held[7], grid[5]);
    EXPECT_EQ(grid.mid(1, 3), QStringList({"------", "+OL", "-OL"}));
}

// Closing must stop the recorder and leave the file holding exactly the header plus every counted
// row, each ending in CRLF.
TEST_F(Recording, ClosingTheWindowEndsTheRecordingWithItsRows) {
    Start({});
    ASSERT_TRUE(Connect());
    Panel().RecordBtn->click();
    ASSERT_TRUE(WaitForRows(3, 5000));
    form->close();
    EXPECT_FALSE(Panel().Recorder().Recording());
    const std::vector<std::string> lines = CsvLines(ReadText(dir.File("run.csv")));
    EXPECT_EQ(lines.size(), size_t(10 + Panel().Recorder().Rows()));
    EXPECT_FALSE(Panel().RecordBtn->isEnabled());
}

TEST_F(Recording, ACancelledDialogOrAnUncreatableFileRecordsNothing) {
    Start({});
    ASSERT_TRUE(Connect());
    // An empty answer acts as a cancelled dialog: no recording, and the button keeps its start
    // text.
    dialogs.answer.clear();
    Panel().RecordBtn->click();
    EXPECT_EQ(Panel().RecordBtn->text(), QStringLiteral("开始记录"));
    dialogs.answer = QString::fromStdString(dir.File("missing/folder/run.csv"));
    Panel().RecordBtn->click();
    EXPECT_FALSE(Panel().Recorder().Recording());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_TRUE(messages.calls[0].text.startsWith(QStringLiteral("无法创建记录文件：")));
    // The next proposal starts in the folder of the last recording.
    dialogs.answer = QString::fromStdString(dir.File("run.csv"));
    Panel().RecordBtn->click();
    ASSERT_TRUE(Panel().Recorder().Recording());
    Panel().RecordBtn->click();
    dialogs.answer.clear();
    Panel().RecordBtn->click();
    // Four dialogs were opened: cancel, missing folder, run.csv, and the last; the stop click in
    // between proposes nothing.
    ASSERT_EQ(dialogs.proposed.size(), 4u);
    EXPECT_EQ(QFileInfo(dialogs.proposed[3]).absolutePath(),
              QFileInfo(QString::fromStdString(dir.File("run.csv"))).absolutePath());
}

TEST_F(Recording, TheLabelShowsTheWholeProposedNameAndShortensALongerOneInItsMiddle) {
    Start({});
    ASSERT_TRUE(Connect());
    const QLabel* label = Panel().RecordLabel;
    struct Case {
        QString name;
        bool whole;
    };
    // The second name is long enough to exceed the label's width, forcing it to be shortened.
    const Case cases[] = {
        {QStringLiteral("测量记录_20261213_141500.csv"), true},  // as proposed
        {QStringLiteral(
             "一个很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长"
             "很长很长很长很长很长很长很长很长很长很长很长很长的记录文件名_20261213_141500.csv"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        dialogs.answer = QString::fromStdString(dir.File(c.name.toStdString()));
        Panel().RecordBtn->click();
        ASSERT_TRUE(Panel().Recorder().Recording());
        Pump(50);
        // Only the label's first line carries the file name, so later lines are ignored.
        const QString first = label->text().section(QLatin1Char('\n'), 0, 0);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(first), label->width())
            << first.toStdString() << " in " << label->width() << " px";
        if (c.whole) {
            EXPECT_EQ(first, QStringLiteral("记录中：") + c.name);
        } else {
            // The end, with the date and time, stays in view.
            EXPECT_TRUE(first.endsWith(QStringLiteral("20261213_141500.csv")))
                << first.toStdString();
            // U+2026 is the ellipsis that replaces the middle of a name too wide to show whole.
            EXPECT_TRUE(first.contains(QChar(0x2026))) << first.toStdString();
        }
        // Stops this recording so the next case starts from an idle recorder.
        Panel().RecordBtn->click();
    }
}

}  // namespace
}  // namespace tarvo::test
