// Reading a page from the simulated module and writing from it: the request
// sequence of a fill, the value formats, the writes and refusals of the row
// buttons and the hand-over of a calibration point.
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "connect_fixture.h"
#include "measurement/ReadMeasurementThread.h"
#include "module/ParamStatus.h"
#include "paramdb/ParamDb.h"
#include "ui/pages/ParamPage.h"
#include "ui/toolkit/CrossEdit.h"
#include "ui/toolkit/ParamGrid.h"

namespace tarvo::test {
namespace {

// Function codes as the simulator records them. 102 covers both the key writes at start 0 and the
// value writes; 103 covers reads.
constexpr int kWrite = 102;
constexpr int kRead = 103;

// The row found is not used. The buffer is zeroed with one byte more than kTextSize, so the name
// stays terminated even when it fills all kTextSize bytes.
QString GroupNameOf(int32_t address) {
    uint8_t row = 0;
    char name[kTextSize + 1] = {};
    ParamGroupName(ParamFindAddress(address, &row), name, kTextSize);
    return QString::fromUtf8(name);
}

class PageFill : public ConnectedWindow {
  protected:
    // Leaves the window connected, unlocked at level 4 with pages built, and with the message
    // record cleared, so each test sees only its own messages.
    void Open(std::vector<std::string> args = {}) {
        Start(args);
        ASSERT_TRUE(Connect());
        Unlock(AccessCode(0, 3));  // level 4
        ASSERT_FALSE(PageNames().isEmpty());
        messages.calls.clear();
    }
    // Writes `text` into the value cell of `reg` on `page` and presses the
    // row's button; the foreground requests it caused.
    std::vector<RecordedRequest> Press(const QString& page, int reg, const QString& text) {
        // Returns nothing when the page, the row or its button is missing; the first two cases
        // also fail the test.
        ParamGrid* grid = ShowPage(page);
        EXPECT_NE(grid, nullptr);
        if (!grid) return {};
        const int row = RowOfRegister(*grid, reg);
        EXPECT_GT(row, 0) << reg;
        // RowOfRegister gives -1 for a register not on the page, as the CHANS check further down
        // relies on.
        if (row <= 0 || !grid->CellButton(3, row)) return {};
        grid->SetCellText(2, row, text);
        // The mark is taken after the cell is edited and before the click, so only the click's
        // requests are counted.
        const size_t mark = RecordSize();
        grid->CellButton(3, row)->click();
        EXPECT_TRUE(form->WaitIdle());  // the write, the refill and the decimals
        return Foreground(mark);
    }
};

TEST_F(PageFill, AFillQueriesEveryRowsStatusThenWritesTheKeyAndReadsTheShownRows) {
    Open();
    uint8_t firstRow = 0;
    // Address 516 is register 1032, the first row of 输入1; registers are twice their address, as
    // the read starts below show.
    const uint8_t group = ParamFindAddress(516, &firstRow);
    const size_t mark = RecordSize();
    ParamGrid* grid = ShowPage(QStringLiteral("输入1"));
    ASSERT_NE(grid, nullptr);
    const auto requests = Foreground(mark);

    std::vector<int32_t> queried;
    // Only rows at level 4 or below get their status queried.
    for (uint8_t i = 0; i < ParamGroupRowCount(group); ++i)
        if (ParamRowLevel(group, i) <= 4) queried.push_back(ParamRowAddress(group, i));
    const auto shown = ShownRows(group);
    const size_t m = queried.size();
    const size_t k = shown.size();
    // For each queried row, a status-key write and a 2-register read; then one key write; then one
    // read per shown row. With 3 queried rows and 2 shown ones, that makes 6 + 1 + 2 = 9 requests.
    ASSERT_EQ(requests.size(), 2 * m + 1 + k);
    for (size_t i = 0; i < m; ++i) {
        EXPECT_EQ(requests[2 * i].fn, kWrite);
        EXPECT_EQ(requests[2 * i].start, 0);
        EXPECT_EQ(requests[2 * i].value, StatusQueryKey());
        EXPECT_EQ(requests[2 * i + 1].fn, kRead);
        EXPECT_EQ(requests[2 * i + 1].start, 2 * queried[i]);
        EXPECT_EQ(requests[2 * i + 1].count, 2);
    }
    EXPECT_EQ(requests[2 * m].fn, kWrite);
    EXPECT_EQ(requests[2 * m].value, AccessCode(0, 3));
    for (size_t j = 0; j < k; ++j) {
        EXPECT_EQ(requests[2 * m + 1 + j].fn, kRead);
        EXPECT_EQ(requests[2 * m + 1 + j].start, 2 * shown[j].address);
    }
    // One header row above the k shown rows.
    EXPECT_EQ(grid->rowCount(), int(k) + 1);
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("1032"));  // 零点修正--IA of channel 1
    EXPECT_FALSE(form->Measurement().StateLabel->isVisible());
    EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());
}

TEST_F(PageFill, ValuesShowTheirDecimalsWholeNumbersOptionTextsAndButtons) {
    Open();
    ParamGrid* input = ShowPage(QStringLiteral("输入1"));
    ASSERT_NE(input, nullptr);
    // Register 1034 is a real row with 3 decimals, so a value of 1 shows as 1.000.
    const int fi = RowOfRegister(*input, 1034);  // 满度修正系数--FI: 3 decimals, 1.000
    ASSERT_GT(fi, 0);
    EXPECT_EQ(input->CellText(0, fi), QStringLiteral("满度修正系数--FI"));
    EXPECT_EQ(input->CellText(2, fi), QStringLiteral("1.000"));
    EXPECT_EQ(input->CellButton(3, fi)->text(), QStringLiteral("写入参数"));
    EXPECT_FALSE(input->CellReadOnly(2, fi));
    const int it = RowOfRegister(*input, 1036);  // 输入信号类型--IT
    ASSERT_GT(it, 0);
    // The input type is an option list of 26 texts, edited with a list editor instead of a number
    // editor.
    EXPECT_EQ(input->ListEntries(2, it).size(), 26);
    EXPECT_EQ(input->ListEntries(2, it).first(), QStringLiteral("-OFF"));
    EXPECT_EQ(input->ListEntries(2, it).last(), QStringLiteral("电位器"));
    EXPECT_EQ(input->EditorFor(2, it), ParamGrid::EditorKind::List);
    EXPECT_EQ(input->EditorFor(2, fi), ParamGrid::EditorKind::Real);

    ParamGrid* comm = ShowPage(QStringLiteral("通讯"));
    ASSERT_NE(comm, nullptr);
    // Register 32 holds a whole number, 1; register 34 is an option row shown by its text.
    EXPECT_EQ(comm->CellText(2, RowOfRegister(*comm, 32)), QStringLiteral("1"));
    EXPECT_EQ(comm->CellText(2, RowOfRegister(*comm, 34)), QStringLiteral("9600bps"));

    // The firmware version is read-only for the module: its button only says
    // so; the hidden rows never show.
    const QString common = GroupNameOf(8181);
    ParamGrid* info = ShowPage(common);
    ASSERT_NE(info, nullptr) << common.toStdString();
    const int ver = RowOfRegister(*info, 2 * 8181);
    ASSERT_GT(ver, 0);
    EXPECT_TRUE(info->CellReadOnly(2, ver));
    ASSERT_NE(info->CellButton(3, ver), nullptr);
    EXPECT_EQ(info->CellButton(3, ver)->text(), QStringLiteral("写入参数"));
    EXPECT_EQ(RowOfRegister(*info, 2 * 8183), -1);  // CHANS

    ParamGrid* cali = ShowPage(QStringLiteral("标定1"));
    ASSERT_NE(cali, nullptr);
    ASSERT_GT(cali->rowCount(), 1);
    // Every row of a calibration page is read-only, and its button starts a calibration instead of
    // writing.
    for (int r = 1; r < cali->rowCount(); ++r) {
        EXPECT_TRUE(cali->CellReadOnly(2, r)) << r;
        ASSERT_NE(cali->CellButton(3, r), nullptr) << r;
        EXPECT_EQ(cali->CellButton(3, r)->text(), QStringLiteral("开始标定"));
    }
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(PageFill, APageWhoseFirstStatusWordLacksBit21StaysEmpty) {
    // The simulator marks register 1032, the page's first status word, as invalid.
    Open({"--invalid-status", "1032"});
    ParamGrid* input = ShowPage(QStringLiteral("输入1"));
    ASSERT_NE(input, nullptr);
    // Row 1 is left without text or button.
    EXPECT_EQ(input->CellText(1, 1), QString());
    EXPECT_EQ(input->CellButton(3, 1), nullptr);
    // Another channel's page is read as usual.
    ParamGrid* second = ShowPage(QStringLiteral("输入2"));
    // Register 1060 is the first row of channel 2, 28 past channel 1's 1032.
    EXPECT_EQ(second->CellText(1, 1), QStringLiteral("1060"));
}

TEST_F(PageFill, RowButtonsWriteTheKeyAndTheValueAsTheCellHoldsIt) {
    Open();
    struct Case {
        const char* page;
        int reg;
        const char* text;
        double sent;
        bool refused;  // by the module: value outside its range
    };
    // An option row sends the option's index, so "19.2Kbps" goes out as 3.0, while a real row
    // sends its number as typed. The module refuses 300 at register 32.
    const Case cases[] = {
        {"通讯", 34, "19.2Kbps", 3.0, false},
        {"输入2", 1062, "1.5", 1.5, false},
        {"通讯", 32, "300", 300.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reg);
        messages.calls.clear();
        const auto requests = Press(QString::fromUtf8(c.page), c.reg, QString::fromUtf8(c.text));
        ASSERT_GE(requests.size(), 2u);
        EXPECT_EQ(requests[0].fn, kWrite);
        EXPECT_EQ(requests[0].start, 0);
        EXPECT_EQ(requests[0].value, AccessCode(0, 3));
        EXPECT_EQ(requests[1].fn, kWrite);
        EXPECT_EQ(requests[1].start, c.reg);
        EXPECT_FLOAT_EQ(float(requests[1].value), float(c.sent));
        // A value the module took is read back, but not the rate: the module
        // answers at the new one.
        const bool readBack = !c.refused && c.reg != 34;
        // Only register 1062 is read back: 34 changed the rate, and 32 was refused.
        EXPECT_EQ(requests[2].fn == kRead && requests[2].start == c.reg, readBack);
        // Then the page is read again and the decimals follow.
        EXPECT_GT(requests.size(), 4u);
        if (c.refused) {
            ASSERT_EQ(messages.calls.size(), 1u);
            EXPECT_EQ(messages.calls[0].text, QStringLiteral("写入参数失败！"));
        } else {
            EXPECT_TRUE(messages.calls.empty());
        }
        EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());
    }
    ParamGrid* comm = ShowPage(QStringLiteral("通讯"));
    EXPECT_EQ(comm->CellText(2, RowOfRegister(*comm, 34)), QStringLiteral("19.2Kbps"));
    EXPECT_EQ(comm->CellText(2, RowOfRegister(*comm, 32)), QStringLiteral("1"));
}

TEST_F(PageFill, ARowWriteCancelledAfterItsValueWentOutSaysSoAndSendsNothingMore) {
    constexpr int kReg = 1062;  // 输入2, a real row
    // Without polling, the record holds the same requests in each run.
    const auto start = [&](std::vector<std::string> args) {
        Start(args);
        form->Connection().TimeOut->SetValue(10000);  // "取消" lands while the answer is awaited
        form->ReadMeasurementThread = std::make_unique<TReadMeasurementThread>(
            &form->Session().PollIdleEvent, form->Session().MeasurementSink.get());
        ASSERT_TRUE(Connect());
        Unlock(AccessCode(0, 3));
        ASSERT_NE(ShowPage(QStringLiteral("输入2")), nullptr);
        messages.calls.clear();
    };
    // Index of the first write to kReg in the whole record, or -1 if there is none.
    const auto valueWrite = [&] {
        const auto record = sim.ReadRecord();
        for (size_t i = 0; i < record.size(); ++i)
            if (record[i].fn == kWrite && record[i].start == kReg) return int(i);
        return -1;
    };
    // A first, undisturbed run only finds the index at which the value write arrives; that index
    // then tells the second run's simulator when to go silent.
    start({});
    ParamGrid* grid = ShowPage(QStringLiteral("输入2"));
    int row = RowOfRegister(*grid, kReg);
    grid->SetCellText(2, row, QStringLiteral("1.5"));
    grid->CellButton(3, row)->click();
    ASSERT_TRUE(form->WaitIdle());
    const int at = valueWrite();
    ASSERT_GT(at, 0);
    form->close();
    form.reset();
    ASSERT_TRUE(sim.Stop());

    // The module falls silent at the value's write.
    start({"--silent-after", std::to_string(at)});
    grid = ShowPage(QStringLiteral("输入2"));
    row = RowOfRegister(*grid, kReg);
    grid->SetCellText(2, row, QStringLiteral("1.5"));
    grid->CellButton(3, row)->click();
    // Waits until the record holds entry number `at`, i.e. the value write has reached the module,
    // and only then presses "取消".
    ASSERT_TRUE(PumpUntil([&] { return RecordSize() > size_t(at); }, 30000));
    form->findChild<QPushButton*>(QStringLiteral("OperationCancelBtn"))->click();
    ASSERT_TRUE(form->WaitIdle());
    Pump(100);
    // The record ends with that write: nothing was sent after it.
    EXPECT_EQ(RecordSize(), size_t(at) + 1) << "no read-back, no page read after the cancel";
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].kind, Message::Warning);
    // The warning says the value went out without being confirmed, since its answer never came.
    EXPECT_TRUE(messages.calls[0].text.contains(QStringLiteral("已发送，未确认")))
        << messages.calls[0].text.toStdString();
}

TEST_F(PageFill, TheUsersOwnBadTextAndReadOnlyRowsWriteNothing) {
    Open();
    // Register 32 is a whole-number row, so "1.5" is refused as well as "abc" and an empty cell.
    // Each gives one message and sends nothing.
    for (const char* text : {"1.5", "abc", ""}) {
        SCOPED_TRACE(text);
        messages.calls.clear();
        EXPECT_TRUE(Press(QStringLiteral("通讯"), 32, QString::fromUtf8(text)).empty());
        ASSERT_EQ(messages.calls.size(), 1u);
        EXPECT_EQ(messages.calls[0].text, QStringLiteral("输入的数值无效，未写入！"));
    }
    messages.calls.clear();
    // "12345bps" is none of the row's options.
    EXPECT_TRUE(Press(QStringLiteral("通讯"), 34, QStringLiteral("12345bps")).empty());
    EXPECT_EQ(messages.calls.size(), 1u);

    messages.calls.clear();
    // A read-only row has the button too, and pressing it says why nothing
    // is written.
    ParamGrid* info = ShowPage(GroupNameOf(8181));
    const int row = RowOfRegister(*info, 2 * 8181);
    ASSERT_GT(row, 0);
    EXPECT_TRUE(info->CellReadOnly(2, row));
    QPushButton* button = info->CellButton(3, row);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("写入参数"));
    const size_t mark = RecordSize();
    button->click();
    // Pump lets any queued work run before the record is checked.
    Pump();
    EXPECT_TRUE(Foreground(mark).empty());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].kind, Message::Warning);
    EXPECT_EQ(messages.calls[0].text, QStringLiteral("此参数当前未使能，不能设置！"));
    EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());
}

TEST_F(PageFill, ACalibrationButtonHandsThePointOverWithoutWriting) {
    Open();
    ParamGrid* cali = ShowPage(QStringLiteral("标定2"));
    ASSERT_NE(cali, nullptr);
    const int row = 1;
    // Column 1 holds the register, and the hand-over carries the address, half of it.
    const int reg = cali->CellText(1, row).toInt();
    const size_t mark = RecordSize();
    cali->CellButton(3, row)->click();
    Pump();
    ASSERT_EQ(calibrations.size(), 1u);
    const CalibrationCall& call = calibrations[0];
    EXPECT_EQ(call.address, reg / 2);
    // The AD address is 4096 plus the channel's zero-based index: 标定2 gives 4097, as channel 3
    // uses 4098 in the calibration cancel test.
    EXPECT_EQ(call.adAddress, 4096 + 1);
    EXPECT_EQ(call.pointName, cali->CellText(0, row));
    EXPECT_EQ(call.caption, QStringLiteral("AD码值"));
    EXPECT_EQ(call.decimals, 0);
    // Nothing went on the line between the press and the hand-over, nor after.
    EXPECT_TRUE(Foreground(mark).empty());
    EXPECT_TRUE(messages.calls.empty());
}

}  // namespace
}  // namespace tarvo::test
