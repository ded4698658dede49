// The window in English and the switch of language at run time: connecting,
// unlocking, a page read and a row written with the English texts, the
// connection strip and the log window in English, and a switch while polling
// that keeps the connection, the settings page's choices, the pages and
// their values (the simulator's record shows no request but the polling's).
// With TARVO_SCREENSHOT_DIR set (under a real display) it also saves the
// settings page, the strip and the log window in English:
//   TARVO_SCREENSHOT_DIR=shots QT_QPA_PLATFORM=xcb xvfb-run -a \
//     -s "-screen 0 1366x768x24" build/tests/e2e/language_switch_test
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>

#include "connect_fixture.h"
#include "language/AppLanguage.h"
#include "modbus/ModbusMaster.h"
#include "paramdb/ParamDb.h"
#include "ui/UiLanguage.h"
#include "ui/commlog/CommInfoForm.h"
#include "ui/commlog/CommLogController.h"
#include "ui/commlog/TransactionModel.h"
#include "ui/commlog/TransactionView.h"
#include "ui/connection/ConnectionController.h"
#include "ui/measurement/GraphForm.h"
#include "ui/measurement/MeasurementController.h"
#include "ui/measurement/RecordingPanel.h"
#include "ui/pages/PagesController.h"
#include "ui/pages/ParamPage.h"
#include "ui/toolkit/CrossEdit.h"
#include "ui/toolkit/ParamGrid.h"
#include "ui/toolkit/ToggleSwitch.h"

namespace tarvo::test {
namespace {

// Drives the main window through a connecting fixture and a module simulator, switching the
// process-wide language with the settings page's language box and checking texts against fixed
// English and Chinese strings. The `LanguageSwitch` fixture adds helpers: one to start from a
// settings file that asks for English, one to choose a language and let the posted change event
// arrive, and others to read grid cells by register, settings labels by buddy, and port openings
// from the master's record. Most tests take a mark on the simulator's record first and later check
// `Foreground(mark)` for requests other than polling. `kWrite` is the write function code, matched
// both in recorded requests and in the log's function filter.
constexpr int kWrite = 102;
// 输入1: 516 零点修正--IA, 518 输入信号类型--IT (option 23 电阻).
constexpr int kZeroRegister = 1032;
constexpr int kTypeRegister = 1036;

class LanguageSwitch : public ConnectedWindow {
  protected:
    void TearDown() override {
        ConnectedWindow::TearDown();
        // `CurrentLanguage` and `SwitchLanguage` are free functions, so the language outlives the
        // fixture; it is put back to Chinese after the base tear-down so the next test starts in
        // Chinese whatever this one chose.
        SwitchLanguage(Language::Chinese);
    }
    void Choose(Language language) {
        QComboBox* box = form->LanguageSetting().LanguageBox;
        // The box's items carry the language code as item data, so the index is found by that code
        // rather than by the shown name, which itself changes with the language.
        box->setCurrentIndex(box->findData(QLatin1String(LanguageCode(language))));
        Pump(50);  // the windows are told by a posted event
    }
    QString Cell(ParamGrid* grid, int reg, int col) const {
        const int row = RowOfRegister(*grid, reg);
        // Row 0 holds the headers (its first cell reads "Parameter"), so only a positive row is a
        // parameter's; any other result gives an empty string, which fails the comparisons instead
        // of reading a header cell.
        return row > 0 ? grid->CellText(col, row) : QString();
    }
    // The window started in English, as the settings file says.
    void StartInEnglish(const std::vector<std::string>& simArguments) {
        {
            // The braces close the file before `Start`, so the window reads the whole settings
            // text when it starts.
            QFile ini(QString::fromStdString(options.settingsPath));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("[-1]\nLanguage=en\n");
        }
        // The assertion inside the block only leaves this helper, so a test calling it goes on
        // even if the file could not be written.
        Start(simArguments);
        ASSERT_EQ(CurrentLanguage(), Language::English);
        Pump(50);
    }
    QString Strip() const { return form->Connection().ConnectionLabel->text(); }
    // The settings page's label of `field`.
    static QString LabelOf(const QWidget* field) {
        // Only the field's siblings are searched, and the first label whose buddy is the field
        // wins; an empty string means the field has no such label.
        for (const QLabel* label : field->parentWidget()->findChildren<QLabel*>())
            if (label->buddy() == field) return label->text();
        return {};
    }
    // The port openings the master's record holds since `from`.
    int PortOpenings(uint64_t from) const {
        std::vector<TransactionRecord> entries;
        // `SIZE_MAX` as the limit copies every entry since `from`, so the count is not cut short
        // on a long run.
        form->Session().Master->Record().CopySince(from, &entries, SIZE_MAX);
        return int(std::count_if(entries.begin(), entries.end(), [](const TransactionRecord& r) {
            return r.kind == RecordKind::LinkEvent && r.event == LinkEvent::PortOpened;
        }));
    }
};

// What the settings page holds, compared across a switch of language.
struct PageChoices {
    int port, rate, parity, link, address, timeout, retries, delay, gatewayPort, gatewayRate;
    QString host;
    bool qlinkf;
    // The defaulted comparison checks every field in turn, so one changed choice makes the whole
    // struct unequal.
    bool operator==(const PageChoices&) const = default;
};

// Combo boxes are taken by index, not by text, because their texts change with the language while
// the chosen item must not.
PageChoices ChoicesOf(const ConnectionController& c) {
    return {c.nrDeviceBox1->PortNumber(),
            c.bpsSel->currentIndex(),
            c.Parity->currentIndex(),
            c.LinkKindSel->currentIndex(),
            c.Addr->Value(),
            c.TimeOut->Value(),
            c.CommRetryTimesEdit->Value(),
            c.CommDelayBeforeSendEdit->Value(),
            c.GatewayPortEdit->Value(),
            c.GatewayRateSel->currentIndex(),
            c.GatewayHostEdit->text(),
            c.QLINKFChkBox->isChecked()};
}

TEST_F(LanguageSwitch, AnEnglishWindowConnectsAndShowsALostLinkAndAPulledPortInEnglish) {
    StartInEnglish({});
    ConnectionController& c = form->Connection();
    EXPECT_EQ(LabelOf(c.Addr), QStringLiteral("Slave address:  "));
    EXPECT_EQ(LabelOf(c.Parity), QStringLiteral("Parity:  "));
    EXPECT_EQ(LabelOf(c.GatewayHostEdit), QStringLiteral("Gateway host:  "));
    EXPECT_EQ(c.LinkKindSel->itemText(0), QStringLiteral("Serial port"));
    EXPECT_EQ(c.Parity->currentText(), QStringLiteral("Even"));
    EXPECT_EQ(c.Parity->itemText(0), QStringLiteral("No parity"));
    EXPECT_EQ(c.QLINKFChkBox->text(), QStringLiteral("Use a QLINKF converter"));
    EXPECT_TRUE(c.Memo2->toPlainText().startsWith(QStringLiteral("Note: the module must use")));
    EXPECT_EQ(c._OpenCommBtn->text(), QStringLiteral("&Open port"));
    EXPECT_EQ(Strip(), QStringLiteral("Not connected"));

    // A field refused before anything is sent.
    c.Addr->SetValue(0);
    const size_t before = RecordSize();
    c._OpenCommBtn->click();
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].text,
              QStringLiteral("The slave address must be a whole number from 1 to 247!"));
    // An unchanged record size shows the refusal came before the port was opened or anything was
    // sent.
    EXPECT_EQ(RecordSize(), before);
    messages.calls.clear();
    c.Addr->SetValue(1);

    ASSERT_TRUE(Connect());
    const QString connected = Strip();
    EXPECT_TRUE(connected.contains(QStringLiteral(" · firmware ")) &&
                connected.contains(QStringLiteral(" channels · ")) &&
                connected.endsWith(QStringLiteral(" · address 1")))
        << connected.toStdString();
    // A frozen simulator stops answering, so the polling times out and the strip must show the
    // lost link within 5 s.
    sim.Freeze();
    EXPECT_TRUE(PumpUntil([&] { return Strip() == QStringLiteral("Communication lost"); }, 5000))
        << Strip().toStdString();
    // After it resumes, the strip must come back to exactly the same connected text, including the
    // firmware, channel count and address.
    sim.Resume();
    ASSERT_TRUE(PumpUntil([&] { return Strip() == connected; }, 15000));
    // Stopping the simulator takes the port away; a restart must bring the connection back on its
    // own without any message box.
    ASSERT_TRUE(sim.Stop());
    EXPECT_TRUE(PumpUntil([&] { return Strip() == QStringLiteral("Port disconnected"); }, 3000))
        << Strip().toStdString();
    std::string error;
    ASSERT_TRUE(sim.Start({}, &error)) << error;
    EXPECT_TRUE(PumpUntil([&] { return Strip() == connected; }, 15000)) << Strip().toStdString();
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(LanguageSwitch, AnEnglishWindowSaysAModuleDoesNotAnswerAndLogsTheTimeouts) {
    // `--no-answer` makes the simulator stay silent, so the first read at connecting times out.
    StartInEnglish({"--no-answer"});
    EXPECT_FALSE(Connect());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].text,
              QStringLiteral("Reading the module failed.\nCheck that the module is working and "
                             "the line settings are right."));
    EXPECT_EQ(Strip(), QStringLiteral("Not connected"));
    TransactionView& view = *form->CommLog().Transactions;
    // `TakeNew` pulls the new records into the view; with the errors-only filter the first row
    // left is a failed read, and both its result and function are named in English.
    view.TakeNew();
    view.ErrorsOnlyChk->setChecked(true);
    ASSERT_GT(view.Model()->rowCount(), 0);
    EXPECT_EQ(view.Model()->index(0, TransactionModel::Result).data().toString(),
              QStringLiteral("Timeout"));
    EXPECT_EQ(view.Model()->index(0, TransactionModel::Function).data().toString(),
              QStringLiteral("Read parameter"));
}

TEST_F(LanguageSwitch, SwitchingWhilePollingKeepsTheLineAndThePagesChoicesAndRedrawsStripAndLog) {
    Start({});
    ConnectionController& c = form->Connection();
    // A gateway's fields filled in, not chosen: they too must stay.
    c.GatewayHostEdit->setText(QStringLiteral("gateway.local"));
    c.GatewayPortEdit->SetValue(1502);
    ASSERT_TRUE(Connect());
    // `setChecked` does not emit `clicked`, so the handler is called by hand to show the log
    // window.
    form->CommLog().ShowCommInfoChk->setChecked(true);  // the log window shown
    form->CommLog().ShowCommInfoChkClick();
    ASSERT_TRUE(form->CommLog().CommInfoFrm->isVisible());
    // Everything compared after the switches is taken while still in Chinese: the page's choices,
    // the strip text, the port object, and marks on both the master's record and the simulator's
    // record.
    const PageChoices choices = ChoicesOf(c);
    const QString chinese = Strip();
    const ISerialPort* port = form->Comm1.get();
    const uint64_t recordMark = form->Session().Master->Record().NextSequence();
    const size_t mark = RecordSize();

    Choose(Language::English);
    // The gateway host and port were typed but not chosen, and they must still be equal after the
    // settings page is retranslated.
    EXPECT_TRUE(ChoicesOf(c) == choices);
    EXPECT_EQ(c.Parity->currentText(), QStringLiteral("Even"));
    EXPECT_EQ(c.LinkKindSel->currentText(), QStringLiteral("Serial port"));
    EXPECT_EQ(LabelOf(c.bpsSel), QStringLiteral("Baud rate (bps):  "));
    EXPECT_EQ(c._OpenCommBtn->text(), QStringLiteral("&Open port"));
    EXPECT_TRUE(Strip().contains(QStringLiteral(" · firmware "))) << Strip().toStdString();
    TCommInfoFrm& log = *form->CommLog().CommInfoFrm;
    EXPECT_EQ(log.windowTitle(), QStringLiteral("Communication log"));
    EXPECT_EQ(log.ClearMemoBtn->text(), QStringLiteral("&Clear log"));
    EXPECT_EQ(log.SaveMemoBtn->text(), QStringLiteral("&Save log to file"));
    EXPECT_TRUE(log.isVisible());
    EXPECT_EQ(form->CommLog().ShowCommInfoChk->text(), QStringLiteral("Show comm log"));
    const TransactionView& view = *form->CommLog().Transactions;
    EXPECT_EQ(view.Model()
                  ->headerData(TransactionModel::Time, Qt::Horizontal, Qt::DisplayRole)
                  .toString(),
              QStringLiteral("Time"));
    EXPECT_EQ(view.PollingChk->text(), QStringLiteral("Show polling"));

    // Polling went on; the port was not opened again, nothing else was sent.
    EXPECT_TRUE(PumpUntil([&] { return RecordSize() > mark + 4; }, 10000));
    EXPECT_TRUE(Foreground(mark).empty());
    // No port opening since the mark and the same port object together show that the line was
    // kept, not closed and reopened.
    EXPECT_EQ(PortOpenings(recordMark), 0);
    EXPECT_EQ(form->Comm1.get(), port);
    ASSERT_TRUE(form->ReadMeasurementThread);
    EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());

    Choose(Language::Chinese);
    EXPECT_TRUE(ChoicesOf(c) == choices);
    EXPECT_EQ(c.Parity->currentText(), QStringLiteral("偶校验"));
    // The strip returns to the very text it had before, so retranslation rebuilds it from the same
    // connection data.
    EXPECT_EQ(Strip(), chinese);
    EXPECT_EQ(log.windowTitle(), QStringLiteral("通讯信息"));
    EXPECT_TRUE(Foreground(mark).empty());
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(LanguageSwitch, SwitchingWhilePollingKeepsThePortThePagesAndTheirValues) {
    // The type parameter is set to option 23, which the page shows as 电阻, and the zero offset to
    // 1.5.
    Start({"--set", "518=23", "--set", "516=1.5"});
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    ParamGrid* grid = ShowPage(QStringLiteral("输入1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Cell(grid, kTypeRegister, 2), QStringLiteral("电阻"));
    // The zero offset is a number, so its shown text is kept and expected to be unchanged in both
    // languages.
    const QString zero = Cell(grid, kZeroRegister, 2);
    const ISerialPort* port = form->Comm1.get();
    const size_t mark = RecordSize();

    Choose(Language::English);
    EXPECT_EQ(CurrentLanguage(), Language::English);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("TARVO-MAX Test Software V1.0"));
    EXPECT_EQ(form->PageControl0->tabText(0), QStringLiteral("Parameters"));
    EXPECT_EQ(form->Pages().SetPasswordBtn->text(),
              QStringLiteral("Enter code and\nread &parameters"));
    EXPECT_TRUE(PageNames().contains(QStringLiteral("Input 1")))
        << PageNames().join(',').toStdString();
    // Row 0 column 0 is the grid's header; column 0 of a parameter's row holds its name, column 2
    // its value and column 3 its write button.
    EXPECT_EQ(grid->CellText(0, 0), QStringLiteral("Parameter"));
    EXPECT_EQ(Cell(grid, kZeroRegister, 0), QStringLiteral("Zero offset--IA"));
    EXPECT_EQ(Cell(grid, kTypeRegister, 2), QStringLiteral("Resistance"));
    EXPECT_EQ(Cell(grid, kZeroRegister, 2), zero);
    // The option value itself is retranslated in place, while the read value of the zero offset
    // stays as it was read.
    const int typeRow = RowOfRegister(*grid, kTypeRegister);
    ASSERT_NE(grid->CellButton(3, typeRow), nullptr);
    EXPECT_EQ(grid->CellButton(3, typeRow)->text(), QStringLiteral("Write"));

    // Polling went on through the switch; nothing else reached the line.
    EXPECT_TRUE(PumpUntil([&] { return RecordSize() > mark + 4; }, 10000));
    EXPECT_TRUE(Foreground(mark).empty());
    EXPECT_EQ(form->Comm1.get(), port);
    ASSERT_TRUE(form->ReadMeasurementThread);
    EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());

    Choose(Language::Chinese);
    EXPECT_TRUE(PageNames().contains(QStringLiteral("输入1")));
    EXPECT_EQ(Cell(grid, kTypeRegister, 2), QStringLiteral("电阻"));
    EXPECT_EQ(Cell(grid, kZeroRegister, 2), zero);
    EXPECT_EQ(form->Pages().SetPasswordBtn->text(), QStringLiteral("输入密码并读取参数(&P)"));
    EXPECT_TRUE(Foreground(mark).empty());
}

TEST_F(LanguageSwitch, ASwitchDuringAnOperationRedrawsTheBusyBarAndTheProgressLabelAtOnce) {
    Start({});
    // Long enough for the switch to come while the first request is waited for.
    form->Connection().TimeOut->SetValue(2000);
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    ParamGrid* input1 = ShowPage(QStringLiteral("输入1"));
    ASSERT_NE(input1, nullptr);
    // The busy bar is found by object name, so a renamed object fails this assertion rather than
    // the later text checks.
    QLabel* bar = form->findChild<QLabel*>(QStringLiteral("OperationText"));
    QLabel* state = form->Measurement().StateLabel;
    ASSERT_NE(bar, nullptr);
    // A module that does not answer holds each operation at its first
    // request: nothing the operation reports afterwards redraws the texts.
    struct Case {
        const char* name;
        std::function<void()> start;
        QString chinese;
        QString english;
        bool stateShown;  // the label beside the live values says it too
    };
    const Case cases[] = {
        // Only the operation's title.
        {"row write", [&] { input1->CellButton(3, 1)->click(); }, QStringLiteral("正在写入参数..."),
         QStringLiteral("Writing parameter..."), false},
        // The progress of a fill, naming the page.
        {"page fill",
         [&] { form->Pages().PageControl1->setCurrentWidget(Page(QStringLiteral("输入2"))); },
         QStringLiteral("正在读取参数 输入2..."), QStringLiteral("Reading parameters Input 2..."),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Freezing before the operation starts makes its first request go unanswered, holding the
        // operation at that step until it is cancelled.
        sim.Freeze();
        c.start();
        // The polling cycle under way ends first, at its time-out.
        ASSERT_TRUE(PumpUntil([&] { return bar->text() == c.chinese; }, 20000))
            << bar->text().toStdString();
        ASSERT_TRUE(form->Session().Busy());
        Choose(Language::English);
        EXPECT_EQ(bar->text().toStdString(), c.english.toStdString());
        // The state label beside the live values is shown only for the page fill case, and then it
        // must be retranslated too.
        EXPECT_EQ(state->isVisible(), c.stateShown);
        if (c.stateShown) {
            EXPECT_EQ(state->text().toStdString(), c.english.toStdString());
        }
        // Cancel, wait for idle, resume and go back to Chinese so the next case starts from the
        // same state as this one.
        form->findChild<QPushButton*>(QStringLiteral("OperationCancelBtn"))->click();
        EXPECT_TRUE(form->WaitIdle());
        sim.Resume();
        Choose(Language::Chinese);
    }
}

TEST_F(LanguageSwitch, TheChoiceIsSavedAndAnEnglishWindowWritesAndLogsAnOptionByItsEnglishText) {
    {
        QFile ini(QString::fromStdString(options.settingsPath));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[-1]\nLanguage=en\n");
    }
    Start({});
    EXPECT_EQ(CurrentLanguage(), Language::English);
    Pump(50);
    EXPECT_EQ(form->PageControl0->tabText(1), QStringLiteral("Communication"));
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    ParamGrid* grid = ShowPage(QStringLiteral("Input 1"));
    ASSERT_NE(grid, nullptr);
    const int row = RowOfRegister(*grid, kTypeRegister);
    ASSERT_GT(row, 0);
    // The option is typed by its English text; the write below must still send the number 23 for
    // it.
    grid->SetCellText(2, row, QStringLiteral("Resistance"));
    const size_t mark = RecordSize();
    grid->CellButton(3, row)->click();
    ASSERT_TRUE(form->WaitIdle());
    bool written = false;
    for (const RecordedRequest& r : Foreground(mark))
        written = written || (r.fn == kWrite && r.start == kTypeRegister && r.value == 23);
    EXPECT_TRUE(written);
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_EQ(Cell(grid, kTypeRegister, 2), QStringLiteral("Resistance"));

    // The log names the write in English, and its filters find it.
    TransactionView& view = *form->CommLog().Transactions;
    view.TakeNew();
    // The function filter matches on the item data `kWrite`, and the name filter on the page and
    // short name, so exactly one row must remain.
    view.FunctionBox->setCurrentIndex(view.FunctionBox->findData(kWrite));
    view.NameFilterEdit->setText(QStringLiteral("Input 1/IT"));
    ASSERT_EQ(view.Model()->rowCount(), 1);
    auto cell = [&](int column) { return view.Model()->index(0, column).data().toString(); };
    EXPECT_EQ(cell(TransactionModel::Function), QStringLiteral("Write parameter"));
    EXPECT_EQ(cell(TransactionModel::Registers), QStringLiteral("Input 1/IT Input signal type"));
    EXPECT_EQ(cell(TransactionModel::Values), QStringLiteral("Resistance"));
    EXPECT_EQ(cell(TransactionModel::Result), QStringLiteral("OK"));
    // Changing the name filter to another page's same parameter must leave no rows, which shows
    // the filter uses the page name too.
    view.NameFilterEdit->setText(QStringLiteral("Input 2/IT"));
    EXPECT_EQ(view.Model()->rowCount(), 0);

    // Saving the settings keeps the English choice in the file read at the next start.
    ASSERT_TRUE(form->SaveSettings());
    QFile ini(QString::fromStdString(options.settingsPath));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Language=en"));
}

TEST_F(LanguageSwitch, ARecordingAndTheTrendGoOnThroughTheSwitchWithTheirTextsInEnglish) {
    // The scripted dialog answers every file question with `answer`, so the recording goes to the
    // test folder without a real dialog.
    ScriptedFileDialogs dialogs;
    dialogs.answer = QString::fromStdString(dir.File("run.csv"));
    options.fileDialogs = &dialogs;
    Start({});
    MainFormWindows windows = form->Windows();
    // The trend window is made by the test and put into the window set before connecting, so the
    // measurement controller feeds it.
    windows.GraphFrm = new TGraphFrm(form.get(), &messages, &form->Files());
    form->SetWindows(windows);
    ASSERT_TRUE(Connect());
    MeasurementController& live = form->Measurement();
    RecordingPanel& panel = *live.Recording;
    panel.RecordBtn->click();
    ASSERT_TRUE(panel.Recorder().Recording());
    // At least one trend point before the switch means the switch happens while values are already
    // flowing.
    ASSERT_TRUE(PumpUntil([&] { return live.GraphFrm->PointCount() > 0; }, 5000));

    Choose(Language::English);
    EXPECT_EQ(panel.RecordBtn->text(), QStringLiteral("Stop recording"));
    EXPECT_TRUE(panel.RecordLabel->text().startsWith(QStringLiteral("Recording: run.csv")))
        << panel.RecordLabel->text().toStdString();
    EXPECT_EQ(live.MeasurementGrid->item(0, 0)->text(), QStringLiteral("Channel"));
    EXPECT_EQ(live.MeasurementGrid->item(0, 1)->text(), QStringLiteral("Value"));
    EXPECT_EQ(live.MeasurementGrid->item(1, 0)->text(), QStringLiteral("Channel 1"));
    EXPECT_EQ(live.GraphBtn->text(), QStringLiteral("Sho&w trend"));
    EXPECT_EQ(live.GraphFrm->windowTitle(), QStringLiteral("Show trend"));
    EXPECT_EQ(live.GraphFrm->ResetBtn->text(), QStringLiteral("Reset"));

    // The file and the trend go on taking the polled values.
    const int64_t rows = panel.Recorder().Rows();
    const qsizetype points = live.GraphFrm->PointCount();
    EXPECT_TRUE(PumpUntil(
        [&] { return panel.Recorder().Rows() > rows + 2 && live.GraphFrm->PointCount() > points; },
        10000));
    EXPECT_TRUE(panel.RecordLabel->text().contains(QStringLiteral(" rows")));
    EXPECT_TRUE(panel.Recorder().Recording());

    // A recording started in English is headed in English.
    panel.RecordBtn->click();
    dialogs.answer = QString::fromStdString(dir.File("english.csv"));
    panel.RecordBtn->click();
    ASSERT_TRUE(panel.Recorder().Recording());
    const int64_t started = panel.Recorder().Rows();
    EXPECT_TRUE(PumpUntil([&] { return panel.Recorder().Rows() > started + 1; }, 10000));
    panel.RecordBtn->click();
    const std::string english = ReadText(dir.File("english.csv"));
    // The file starts with the UTF-8 byte-order mark and an English first heading, and the column
    // line after a CRLF is English as well.
    EXPECT_EQ(english.find("\xEF\xBB\xBFModule,"), 0u) << english;
    EXPECT_NE(english.find("\r\nTime,Elapsed s,Channel 1,"), std::string::npos) << english;
    // The recording is started again into run.csv so the switch back to Chinese also happens while
    // recording.
    dialogs.answer = QString::fromStdString(dir.File("run.csv"));
    panel.RecordBtn->click();  // recording again

    Choose(Language::Chinese);
    EXPECT_EQ(panel.RecordBtn->text(), QStringLiteral("停止记录"));
    EXPECT_TRUE(panel.RecordLabel->text().startsWith(QStringLiteral("记录中：run.csv")));
    EXPECT_EQ(live.MeasurementGrid->item(0, 0)->text(), QStringLiteral("测量通道"));
    EXPECT_EQ(live.MeasurementGrid->item(1, 0)->text(), QStringLiteral("通道1"));
    // Stopping the recording under Chinese must give back the Chinese start text on the button.
    panel.RecordBtn->click();
    EXPECT_EQ(panel.RecordBtn->text(), QStringLiteral("开始记录"));
    EXPECT_TRUE(messages.calls.empty());
}

TEST_F(LanguageSwitch, ScreenshotsOfTheSettingsPageTheStripAndTheLogInEnglish) {
    const QString folder = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    // Without the folder the test is skipped, so normal runs save nothing.
    if (folder.isEmpty()) GTEST_SKIP() << "TARVO_SCREENSHOT_DIR not set";
    auto save = [&](QWidget* w, const char* name) {
        // The pause lets pending layout and painting finish before the widget is grabbed.
        Pump(300);
        ASSERT_TRUE(w->grab().save(QDir(folder).filePath(name)));
    };
    // The exception option makes the simulator refuse the row at 1060, so the Input 2 page and the
    // log show a refused request.
    StartInEnglish({"--set", "518=23", "--exception", "1060:2"});
    form->resize(1366, 740);
    // Tab 1 is the communication settings tab, as the English tab text check in another test
    // shows.
    form->PageControl0->setCurrentIndex(1);
    save(form.get(), "english-settings.png");
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    ShowPage(QStringLiteral("Input 1"));
    ShowPage(QStringLiteral("Input 2"));  // its row at 1060 is refused
    form->PageControl0->setCurrentIndex(0);
    save(form.get(), "english-connected.png");
    form->CommLog().ShowCommInfoChk->setChecked(true);
    form->CommLog().ShowCommInfoChkClick();
    TransactionView& view = *form->CommLog().Transactions;
    view.TakeNew();
    // Selecting the last row shows the latest transaction selected in the saved picture of the
    // log.
    view.Table->selectRow(view.Model()->rowCount() - 1);
    save(form->CommLog().CommInfoFrm, "english-log.png");
}

}  // namespace
}  // namespace tarvo::test
