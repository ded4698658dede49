// The log window's transaction view over a record the test writes: which
// rows each filter shows, following the newest row unless the user scrolled
// up, the view's bound, the selected row's frames, the statistics, the
// export of the shown rows or of everything, and all of it in English.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <cstring>

#include "GuiTestSupport.h"
#include "language/AppLanguage.h"
#include "modbus/Modbus.h"
#include "modbus/TransactionRing.h"
#include "paramdb/ParamDb.h"
#include "ui/commlog/TransactionModel.h"
#include "ui/commlog/TransactionView.h"
#include "ui/session/FileChooser.h"

namespace tarvo::test {
namespace {

// The same firmware number is given to ParamBuildIndex and to the decoder, so the index that is
// built is the one the decoder looks parameters up in.
constexpr int32_t kFirmware = 136;

// Modbus RTU frames carry the CRC-16, started at 0xFFFF, low byte first; this helper appends it
// that way.
std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
    const uint16_t crc = ModbusCrc16(0xFFFF, frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

// The float's IEEE bits are written most significant byte first, so 1.0f becomes 3F 80 00 00, the
// bytes the hex view check below looks for.
void PutFloat(std::vector<uint8_t>* frame, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    frame->insert(frame->end(),
                  {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)});
}

// One register pair read (or written) at `start`; `outcome` as it ended.
struct Entry {
    // The function code: 103 rows show as read parameter and 102 rows as write parameter, while 4
    // rows are the polls.
    uint8_t function;
    uint16_t start;
    float value;
    RecordOutcome outcome;
    // Polling entries are stored as background records, which the view hides unless its polling
    // box is ticked.
    bool polling;
};

class TransactionViewTest : public ::testing::Test {
  protected:
    void SetUp() override { EnsureApplication(); }

    void Write(const Entry& e) {
        TransactionRecord r;
        r.slave = 1;
        r.function = e.function;
        r.start = e.start;
        // Every record covers a register pair, matching the quantity 0, 2 in the request frame
        // built below.
        r.count = 2;
        r.background = e.polling;
        // The pre-increment makes the first record 100000 µs, and each one after it 100 ms later,
        // on the monotonic clock; the wall clock is a fixed base plus that value.
        r.monoMicros = ++clockMicros_ * 100000;
        r.wallMicros = 1772874302000000 + r.monoMicros;
        // The request is slave 1, the function, the start register big-endian and a quantity of 2;
        // for function 103 at 1036 (0x040C) the TX line reads "01 67 04 0C 00 02".
        std::vector<uint8_t> request{1, e.function, uint8_t(e.start >> 8), uint8_t(e.start), 0, 2};
        std::vector<uint8_t> reply{1, e.function, 4};
        PutFloat(&reply, e.value);
        // An Ok entry gets a 12400 µs response, which the Response column shows as "12.4", and its
        // value in the record.
        if (e.outcome == RecordOutcome::Ok) {
            r.responseMicros = 12400;
            r.valueCount = 1;
            r.values[0] = e.value;
        } else if (e.outcome == RecordOutcome::Timeout) {
            r.result = kResultTimeout;
            r.retries = 2;
            reply.clear();
        } else if (e.outcome == RecordOutcome::Exception) {
            r.result = r.exception = 2;
            r.responseMicros = 9000;
            reply = {1, uint8_t(e.function | 0x80), 2};
        }
        // WithCrc returns temporaries whose data pointers are valid only until the end of this
        // call; each length adds 2 for the CRC, and an empty reply is passed as a null pointer
        // with zero length.
        ring.Write(r, WithCrc(request).data(), request.size() + 2,
                   reply.empty() ? nullptr : WithCrc(reply).data(),
                   reply.empty() ? 0 : reply.size() + 2);
    }
    // Link events carry no frames, but they still advance the test clock so they sort after the
    // transactions written before them.
    void WriteEvent(LinkEvent event) {
        TransactionRecord r;
        r.kind = RecordKind::LinkEvent;
        r.event = event;
        r.monoMicros = ++clockMicros_ * 100000;
        ring.Write(r, nullptr, 0, nullptr, 0);
    }
    // What the filters let through, by register (0 for a link event).
    std::vector<int> ShownStarts() const {
        std::vector<int> starts;
        // The rows are read from the view's model, which reflects the current filters, so the
        // result changes as the checkboxes, box and text change.
        for (int row = 0; row < view->Model()->rowCount(); ++row) {
            const TransactionRecord& r = view->Model()->RecordAt(row);
            starts.push_back(r.kind == RecordKind::LinkEvent ? 0 : r.start);
        }
        return starts;
    }
    QString Cell(int row, int column) const {
        return view->Model()->index(row, column).data().toString();
    }
    // The view is built after the records are written, and TakeNew is what pulls the records into
    // its model.
    void MakeView() {
        view = std::make_unique<TransactionView>(ring, WindowServices{&messages, &files});
        view->resize(760, 400);
    }
    // Without this catalogue the rows have no parameter names or value texts, so the name filters
    // and texts such as 输入1/IT and Pt100 rely on it.
    void UseModuleCatalogue() {
        ParamBuildIndex(kFirmware);
        const uint8_t decimals[13] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        view->SetDecoder(std::make_shared<const TransactionDecoder>(
            kFirmware, 8, decimals, TransactionDecoder::IndexDecimals()));
    }

    // The record holds up to 1000 entries, far more than any test here writes.
    TransactionRing ring{1000};
    RecordingMessages messages;
    ScriptedFileDialogs fileDialogs;
    // Declared after fileDialogs, so it is constructed with a pointer to an already-built dialog
    // script.
    FileChooser files{&fileDialogs};
    ScratchFolder dir;
    // Declared after the ring and services it refers to, so it is destroyed before them.
    std::unique_ptr<TransactionView> view;
    int64_t clockMicros_ = 0;
};

TEST_F(TransactionViewTest, EachFilterShowsItsRows) {
    Write({103, 1036, 1.0f, RecordOutcome::Ok, false});       // 输入1/IT, Pt100
    Write({4, 0, 20.5f, RecordOutcome::Ok, true});            // a poll
    Write({103, 1060, 0.5f, RecordOutcome::Timeout, false});  // 输入2/IA
    Write({4, 0, 0.0f, RecordOutcome::Timeout, true});        // a poll that failed
    Write({102, 1036, 2.0f, RecordOutcome::Exception, false});
    WriteEvent(LinkEvent::LinkLost);
    WriteEvent(LinkEvent::LinkBack);
    MakeView();
    UseModuleCatalogue();
    view->TakeNew();

    struct Case {
        const char* name;
        bool errorsOnly;
        int function;  // the box's data
        bool polling;
        const char* text;
        std::vector<int> starts;
    };
    // The rows in order are: read 1036 Ok, poll Ok, read 1060 timeout, poll timeout, write 1036
    // exception, link lost, link back. With errors only, the timeouts, the exception and the link
    // loss remain, but not the link's return; the short code matches both the read and the write
    // of 1036.
    const Case cases[] = {
        // Polling hidden unless asked, as the hex lines show foreground work.
        {"default", false, 0, false, "", {1036, 1060, 1036, 0, 0}},
        {"polling shown", false, 0, true, "", {1036, 0, 1060, 0, 1036, 0, 0}},
        {"errors only", true, 0, false, "", {1060, 1036, 0}},
        {"errors with polling", true, 0, true, "", {1060, 0, 1036, 0}},
        {"read input registers", false, 4, true, "", {0, 0}},
        {"write", false, 102, false, "", {1036}},
        {"link events", false, TransactionFilter::kLinkRows, false, "", {0, 0}},
        {"by short code", false, 0, false, "输入1/IT", {1036, 1036}},
        {"by name", false, 0, true, "零点修正", {1060}},
        {"nothing named so", false, 0, true, "无此参数", {}},
    };
    // Filter state carries over from case to case, so every case sets all four controls and the
    // cases can run in any order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->ErrorsOnlyChk->setChecked(c.errorsOnly);
        // The box's items carry function numbers as data, and 0 stands for all functions, so
        // findData picks the item for each case.
        view->FunctionBox->setCurrentIndex(view->FunctionBox->findData(c.function));
        view->PollingChk->setChecked(c.polling);
        view->NameFilterEdit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(ShownStarts(), c.starts);
    }
}

TEST_F(TransactionViewTest, RowsSayWhatHappenedInTheModulesTerms) {
    Write({103, 1036, 1.0f, RecordOutcome::Ok, false});
    Write({103, 1060, 0.5f, RecordOutcome::Timeout, false});
    Write({102, 1036, 2.0f, RecordOutcome::Exception, false});
    MakeView();
    UseModuleCatalogue();
    view->TakeNew();
    using C = TransactionModel::Column;
    // Row 0 is the Ok read, row 1 the timeout and row 2 the write exception, in the order they
    // were written.
    ASSERT_EQ(view->Model()->rowCount(), 3);
    EXPECT_EQ(Cell(0, C::Function), QStringLiteral("读参数"));
    EXPECT_EQ(Cell(0, C::Registers), QStringLiteral("输入1/IT 输入信号类型"));
    EXPECT_EQ(Cell(0, C::Values), QStringLiteral("Pt100"));
    EXPECT_EQ(Cell(0, C::Response), QStringLiteral("12.4"));
    EXPECT_EQ(Cell(0, C::Result), QStringLiteral("成功"));
    EXPECT_EQ(Cell(1, C::Retries), QStringLiteral("2"));
    EXPECT_EQ(Cell(1, C::Result), QStringLiteral("超时"));
    // A timed-out transaction has no response time, so its Response cell is empty rather than
    // zero.
    EXPECT_EQ(Cell(1, C::Response), QString());
    EXPECT_EQ(Cell(2, C::Function), QStringLiteral("写参数"));
    EXPECT_TRUE(Cell(2, C::Result).startsWith(QStringLiteral("异常码2")))
        << Cell(2, C::Result).toStdString();

    // The selected row's frames as sent and received.
    view->Table->selectRow(0);
    // Selecting row 0 fills the hex view with its request, then its reply on a new line: byte
    // count 04 and 1.0f as 3F 80 00 00.
    const QString hex = view->HexView->toPlainText();
    EXPECT_TRUE(hex.startsWith(QStringLiteral("TX:01 67 04 0C 00 02"))) << hex.toStdString();
    EXPECT_TRUE(hex.contains(QStringLiteral("\nRX:01 67 04 3F 80 00 00"))) << hex.toStdString();
    // The statistics count every entry taken, shown on the view's timer
    // even when nothing new comes after the last entries (they are made
    // while the view is in sight).
    view->show();
    // The statistics label is refreshed on the view's timer once the view is shown, so the test
    // waits up to 5 s for it instead of reading it at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->StatsLabel->text().contains("成功 1"); }, 5000));
    const QString stats = view->StatsLabel->text();
    EXPECT_TRUE(stats.contains(QStringLiteral("成功 1"))) << stats.toStdString();
    EXPECT_TRUE(stats.contains(QStringLiteral("超时 1"))) << stats.toStdString();
}

TEST_F(TransactionViewTest, FollowsTheNewestRowUnlessScrolledUp) {
    for (int i = 0; i < 300; ++i)
        Write({103, uint16_t(1036 + 2 * (i % 8)), 1.0f, RecordOutcome::Ok, false});
    MakeView();
    view->show();
    // The view is shown before TakeNew so the table has a real height, which makes the scroll
    // bar's maximum positive with 300 rows.
    view->TakeNew();
    QScrollBar* bar = view->Table->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    Write({103, 1036, 1.0f, RecordOutcome::Ok, false});
    view->TakeNew();
    EXPECT_EQ(bar->value(), bar->maximum()) << "at the bottom: follows";

    // Leaving the bottom at value 10 marks the view as scrolled up, so the next TakeNew adds its
    // row without moving the scroll bar.
    bar->setValue(10);
    Write({103, 1036, 1.0f, RecordOutcome::Ok, false});
    view->TakeNew();
    EXPECT_EQ(bar->value(), 10) << "scrolled up: stays";
    EXPECT_EQ(view->Model()->rowCount(), 302);
}

TEST_F(TransactionViewTest, KeepsNoMoreEntriesThanTheRecord) {
    TransactionRing small(50);
    for (int i = 0; i < 30; ++i)
        small.Write(TransactionRecord{.start = uint16_t(i)}, nullptr, 0, nullptr, 0);
    // The 50-entry ring is first read after 30 writes, and then 50 more arrive, so 80 entries have
    // been written and the oldest 30 are overwritten.
    TransactionView v(small, WindowServices{&messages, &files});
    v.TakeNew();
    for (int i = 30; i < 80; ++i)
        small.Write(TransactionRecord{.start = uint16_t(i)}, nullptr, 0, nullptr, 0);
    v.TakeNew();
    // The model keeps only what the ring still holds, entries 30 to 79, but its statistics count
    // all 80 taken over the session.
    ASSERT_EQ(v.Model()->rowCount(), 50);
    EXPECT_EQ(v.Model()->Held(), 50u);
    EXPECT_EQ(v.Model()->RecordAt(0).start, 30);
    EXPECT_EQ(v.Model()->RecordAt(49).start, 79);
    // Statistics are the session's, not only what is still held.
    EXPECT_EQ(v.Model()->Stats().Transactions(), 80);
}

// The lines of a CSV export after its byte-order mark.
QStringList CsvLines(const std::string& path, bool* bom) {
    // An unopenable file gives an empty list and leaves bom as the caller set it.
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    *bom = bytes.startsWith("\xEF\xBB\xBF");
    // The first three bytes are dropped as the byte-order mark, and SkipEmptyParts drops the empty
    // piece after the final CRLF.
    return QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

TEST_F(TransactionViewTest, ExportsTheShownRowsOrEverything) {
    Write({103, 1036, 1.0f, RecordOutcome::Ok, false});
    Write({4, 0, 20.5f, RecordOutcome::Ok, true});
    Write({103, 1060, 0.5f, RecordOutcome::Timeout, false});
    Write({4, 0, 20.5f, RecordOutcome::Ok, true});
    MakeView();
    view->TakeNew();
    // Two of the four entries are polls, which the default filter hides.
    ASSERT_EQ(view->Model()->rowCount(), 2);  // polling hidden

    struct Case {
        bool shownOnly;
        int rows;
    } cases[] = {{true, 2}, {false, 4}};
    // With shown-only ticked, the export holds the 2 shown rows, and otherwise all 4 entries;
    // there is one header line in both cases, and the first data row is the read at 1036.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownOnly);
        const std::string path = dir.File(c.shownOnly ? "shown.csv" : "all.csv");
        // The scripted dialog returns this path for the next save dialog and records the name it
        // was offered in proposed.
        fileDialogs.answer = QString::fromStdString(path);
        view->ShownOnlyChk->setChecked(c.shownOnly);
        view->ExportCsvBtn->click();
        bool bom = false;
        const QStringList lines = CsvLines(path, &bom);
        EXPECT_TRUE(bom);
        ASSERT_EQ(lines.size(), 1 + c.rows);
        EXPECT_TRUE(lines[1].contains(QStringLiteral("01 67 04 0C 00 02"))) << "the request's hex";
    }
    EXPECT_TRUE(fileDialogs.proposed.back().endsWith(QStringLiteral(".csv")));

    // A capture, and a place that cannot be written, said in a message.
    fileDialogs.answer = QString::fromStdString(dir.File("run.pcapng"));
    // A capture export writes a .pcapng file, and the test only checks that the file is not empty.
    view->ExportCaptureBtn->click();
    EXPECT_GT(QFile(QString::fromStdString(dir.File("run.pcapng"))).size(), 0);
    // Saving into a missing folder does not fail silently: one message naming the path is
    // recorded.
    fileDialogs.answer = QString::fromStdString(dir.File("missing/run.csv"));
    view->ExportCsvBtn->click();
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_TRUE(messages.calls[0].text.contains(QStringLiteral("missing/run.csv")));
}

TEST_F(TransactionViewTest, InEnglishRowsAndControlsAreRedrawnInPlaceAndTheFiltersGoOn) {
    Write({103, 1036, 23.0f, RecordOutcome::Ok, false});  // 输入1/IT, 电阻
    Write({103, 1060, 0.5f, RecordOutcome::Timeout, false});
    Write({102, 1036, 2.0f, RecordOutcome::Exception, false});
    WriteEvent(LinkEvent::LinkLost);
    MakeView();
    UseModuleCatalogue();
    view->TakeNew();
    view->NameFilterEdit->setText(QStringLiteral("输入1/IT"));
    ASSERT_EQ(ShownStarts(), (std::vector<int>{1036, 1036}));
    view->Table->selectRow(0);
    ASSERT_TRUE(
        view->HexView->toPlainText().contains(QStringLiteral("输入1/IT 输入信号类型 = 电阻")));

    struct Restore {
        // The destructor puts Chinese back even when an ASSERT below returns early, so later tests
        // do not see English.
        ~Restore() { ApplyLanguage(Language::Chinese); }
    } restore;
    ASSERT_TRUE(ApplyLanguage(Language::English));
    // The language change reaches the windows through a posted event, so the event loop must run
    // before anything is checked.
    QCoreApplication::processEvents();  // the windows are told by a posted event
    using C = TransactionModel::Column;
    const QAbstractItemModel& model = *view->Model();
    EXPECT_EQ(model.headerData(C::Registers, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Parameter"));
    EXPECT_EQ(model.headerData(C::Result, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Result"));
    EXPECT_EQ(view->ErrorsOnlyChk->text(), QStringLiteral("Errors only"));
    EXPECT_EQ(view->FunctionBox->itemText(0), QStringLiteral("All functions"));
    EXPECT_EQ(view->FunctionBox->itemText(view->FunctionBox->findData(102)),
              QStringLiteral("Write parameter"));
    EXPECT_EQ(view->ExportCsvBtn->text(), QStringLiteral("Export CSV"));
    // The rows shown and the one selected stay; their words are English.
    ASSERT_EQ(ShownStarts(), (std::vector<int>{1036, 1036})) << "a Chinese filter still finds";
    EXPECT_EQ(Cell(0, C::Function), QStringLiteral("Read parameter"));
    EXPECT_EQ(Cell(0, C::Registers), QStringLiteral("Input 1/IT Input signal type"));
    EXPECT_EQ(Cell(0, C::Values), QStringLiteral("Resistance"));
    EXPECT_EQ(Cell(0, C::Result), QStringLiteral("OK"));
    // Row 1 under this filter is the write to 1036, which ended in exception 2.
    EXPECT_TRUE(Cell(1, C::Result).startsWith(QStringLiteral("Exception 2")))
        << Cell(1, C::Result).toStdString();
    EXPECT_EQ(view->Table->currentIndex().row(), 0);
    const QString hex = view->HexView->toPlainText();
    EXPECT_TRUE(hex.startsWith(QStringLiteral("TX:01 67 04 0C 00 02"))) << hex.toStdString();
    // The decoded line in the hex view is rebuilt in English too, with the value's text and the
    // result.
    EXPECT_TRUE(hex.contains(QStringLiteral("Input 1/IT Input signal type = Resistance OK")))
        << hex.toStdString();
    EXPECT_TRUE(view->StatsLabel->text().contains(QStringLiteral("Timeout 1")))
        << view->StatsLabel->text().toStdString();

    // The filters by English words.
    struct Case {
        bool errorsOnly;
        int function;
        const char* text;
        std::vector<int> starts;
    };
    // With errors only, Input 1/IT keeps just the exception; the link-rows function with empty
    // text keeps only the LinkLost event, which is why row 0 then reads "Communication lost".
    const Case cases[] = {
        {false, 0, "Input 1/IT", {1036, 1036}},
        {true, 0, "Input 1/IT", {1036}},
        {false, 0, "Zero offset", {1060}},
        {false, TransactionFilter::kLinkRows, "", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        view->ErrorsOnlyChk->setChecked(c.errorsOnly);
        view->FunctionBox->setCurrentIndex(view->FunctionBox->findData(c.function));
        view->NameFilterEdit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(ShownStarts(), c.starts);
    }
    EXPECT_EQ(Cell(0, C::Result), QStringLiteral("Communication lost"));

    // A CSV written now is headed in English.
    fileDialogs.answer = QString::fromStdString(dir.File("english.csv"));
    // The last filter left a single link-event row, so the export holds the header plus one line.
    view->ExportCsvBtn->click();
    EXPECT_TRUE(QFileInfo(fileDialogs.proposed.back())
                    .fileName()
                    .startsWith(QStringLiteral("Transactions_")))
        << fileDialogs.proposed.back().toStdString();
    bool bom = false;
    const QStringList lines = CsvLines(dir.File("english.csv"), &bom);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("No.,Time,"))) << lines[0].toStdString();
    EXPECT_TRUE(messages.calls.empty());
}

}  // namespace
}  // namespace tarvo::test
