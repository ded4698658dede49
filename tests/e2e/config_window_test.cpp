// The configuration buttons of the main window against the simulated module:
// saving to a file, comparing, restoring with the confirmation, the report,
// and a bad file refused with nothing sent.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "connect_fixture.h"
#include "language/AppLanguage.h"
#include "module/ConfigFile.h"
#include "ui/UiLanguage.h"
#include "ui/config/ConfigCompareForm.h"
#include "ui/config/ConfigRestoreForm.h"
#include "ui/pages/PasswordForm.h"
#include "ui/toolkit/CrossEdit.h"

namespace tarvo::test {
namespace {

// The access code every test in this file unlocks with; the file buttons stay disabled until an
// unlock succeeds, as FileActionsNeedAModuleUnlocked checks.
constexpr int32_t kLevel4 = 4004;

// Adds scripted file dialogs and hooks on the compare, restore and question dialogs to the
// connected window. The fields keep what those dialogs showed so the tests can assert on it
// afterwards.
class ConfigWindow : public ConnectedWindow {
  protected:
    // The base SetUp must run first. It installs the password answer in options.runDialog, which
    // is captured below and chained, so replacing the hook before it would lose the password
    // handling.
    void SetUp() override {
        ConnectedWindow::SetUp();
        // Save dialogs return files.answer and open dialogs return files.openAnswer; every test
        // sets one of these before clicking a file button.
        options.fileDialogs = &files;
        // Password as the fixture answers it; the configuration dialogs by
        // the test's own hooks.
        auto password = options.runDialog;
        // Compare forms, restore forms and message boxes are handled here, and any other dialog
        // falls through to the captured fixture hook. No dialog is exec'd, so the return value
        // stands in for the dialog's own result.
        options.runDialog = [this, password](QDialog* dialog) {
            // If the dialog is not shown, the table's row count is taken as it stands. If the
            // dialog is shown but its table is hidden, the count is 0.
            if (auto* compare = qobject_cast<TConfigCompareForm*>(dialog)) {
                comparedRows = compare->Table()->isVisible() || !compare->isVisible()
                                   ? compare->Table()->rowCount()
                                   : 0;
                compareSummary = compare->SummaryLabel()->text();
                // onCompare runs after the count and the summary are read, so showing the dialog
                // for a screenshot cannot change what the test sees.
                if (onCompare) onCompare(compare);
                return int(QDialog::Accepted);
            }
            if (auto* restore = qobject_cast<TConfigRestoreForm*>(dialog)) {
                // The box is ticked before the write button, so the calibration point is part of
                // what gets written; NoAtTheQuestionWritesNothingAndTheTickAddsCalibration relies
                // on this.
                if (tickCalibration) restore->CalibrationChk()->setChecked(true);
                restoreNote = restore->NoteLabel()->text();
                // The click drives the form's own write path. Its confirmation question comes back
                // through this same hook as a QMessageBox, so answerYes decides whether anything
                // is written.
                restore->WriteBtnClick();
                return restore->result();
            }
            // Every message box text is kept in questions, in order, which lets a test assert on
            // the exact wording of the confirmation and of any overwrite question.
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                questions << box->text();
                return int(answerYes ? QMessageBox::Yes : QMessageBox::No);
            }
            return password(dialog);
        };
    }

    // Each step waits for the window to be idle, so a later RecordSize mark sees none of the
    // connection's or the first page's requests. Clearing messages leaves only the test's own
    // calls to count.
    void StartUnlocked(const std::vector<std::string>& simArguments) {
        Start(simArguments);
        ASSERT_TRUE(Connect());
        form->WaitIdle();
        Unlock(kLevel4);
        form->WaitIdle();
        messages.calls.clear();
    }

    // The saved file with the values of `changes` (parameter address, value).
    QString EditedCopy(const QString& saved, std::vector<std::pair<int, double>> changes) {
        // QJsonObject and QJsonArray hand out copies, so each edited parameter is stored back into
        // params, and params back into root. Addresses not in the file are ignored; for example
        // {524, 20} sets the "value" of the entry whose "address" is 524 to 20.
        QFile in(saved);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
        QJsonArray params = root["parameters"].toArray();
        for (int i = 0; i < params.size(); ++i) {
            QJsonObject p = params[i].toObject();
            for (auto [address, value] : changes)
                if (p["address"].toInt() == address) p["value"] = value;
            params[i] = p;
        }
        root["parameters"] = params;
        // The name is fixed, so a second call overwrites the first copy. The English test's last
        // compare header, "File edited.tarvo.json", comes from this name.
        const QString path = QString::fromStdString(dir.File("edited.tarvo.json"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(root).toJson());
        return path;
    }

    // Saves through the window's own button, with the file dialog answering saved.tarvo.json. The
    // success message is then cleared so the caller's counts start at zero.
    QString SaveModule() {
        const QString path = QString::fromStdString(dir.File("saved.tarvo.json"));
        files.answer = path;
        form->Config().SaveConfigBtn->click();
        EXPECT_TRUE(form->WaitIdle());
        messages.calls.clear();
        return path;
    }

    // Connected with a polling thread that never runs, so that only the
    // window's own requests reach the module and every run sends the same;
    // unlocked, and the module saved into `saved`.
    void StartWithoutPolling(const std::vector<std::string>& simArguments, const QString& saved) {
        Start(simArguments);
        // A press of "取消" lands while an answer is awaited.
        form->Connection().TimeOut->SetValue(10000);
        // The replacement is made before Connect, because Connect judges success by this thread's
        // PollingEnabled.
        form->ReadMeasurementThread = std::make_unique<TReadMeasurementThread>(
            &form->Session().PollIdleEvent, form->Session().MeasurementSink.get());
        ASSERT_TRUE(Connect());
        Unlock(kLevel4);
        // The same steps as SaveModule, but with ASSERT, since the caller's later restores read
        // this file.
        files.answer = saved;
        form->Config().SaveConfigBtn->click();
        ASSERT_TRUE(form->WaitIdle());
        messages.calls.clear();
    }

    // Index in the simulator's record of the first write to `reg`; -1 when none.
    int WriteIndex(int reg) const {
        // Write requests are the recorded entries with function code 102. reg is the start
        // register as the simulator records it, for example 34 for parameter 17.
        const auto record = sim.ReadRecord();
        for (size_t i = 0; i < record.size(); ++i)
            if (record[i].fn == 102 && record[i].start == reg) return int(i);
        return -1;
    }

    // Foreground already leaves out the polling reads, so only requests at or after the from mark
    // are listed. Each write's start register is halved back to a parameter address, e.g. 1048
    // becomes 524; a write starting at 0 is not listed.
    std::vector<int> WrittenSince(size_t from) const {
        std::vector<int> addresses;
        for (const RecordedRequest& r : Foreground(from))
            if (r.fn == 102 && r.start != 0) addresses.push_back(r.start / 2);
        return addresses;
    }

    // The remaining fields stay at their defaults until a test changes them. comparedRows stays -1
    // until a compare dialog has run, and answerYes makes every question get Yes unless a test
    // says otherwise.
    ScriptedFileDialogs files;
    int comparedRows = -1;
    QString compareSummary;
    std::function<void(TConfigCompareForm*)> onCompare;
    bool tickCalibration = false;
    bool answerYes = true;
    QString restoreNote;
    QStringList questions;
};

// The buttons stay disabled before connecting and before unlocking. A save name given without a
// suffix gets ".tarvo.json" appended, and comparing the module with its own fresh save finds no
// differences.
TEST_F(ConfigWindow, ButtonsWaitForUnlockingThenSaveComparesAndRestores) {
    Start({"--set", "524=10", "--set", "17=3"});
    EXPECT_FALSE(form->Config().SaveConfigBtn->isEnabled());
    ASSERT_TRUE(Connect());
    form->WaitIdle();
    EXPECT_FALSE(form->Config().RestoreConfigBtn->isEnabled());
    Unlock(kLevel4);
    form->WaitIdle();
    ASSERT_TRUE(form->Config().SaveConfigBtn->isEnabled());
    messages.calls.clear();

    // No suffix is given here, so the check below proves the window appends ".tarvo.json".
    const QString path = QString::fromStdString(dir.File("模块"));
    files.answer = path;
    form->Config().SaveConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].kind, Message::Information) << messages.calls[0].text.toStdString();
    EXPECT_TRUE(QFile::exists(path + ".tarvo.json"));

    files.openAnswer = {path + ".tarvo.json"};
    form->Config().CompareConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    // Zero, because nothing changed in the module between the save and the compare.
    EXPECT_EQ(comparedRows, 0);
    EXPECT_EQ(compareSummary, QStringLiteral("无差异"));
}

// Three rows differ, but the confirmation asks for only two. The calibration point 4096 is written
// only when the tick is set, and tickCalibration is false here. Parameter 524 is written before
// 17.
TEST_F(ConfigWindow, CompareShowsTheDifferingRowsAndRestoreWritesThemAfterTheQuestion) {
    StartUnlocked({});
    const QString saved = SaveModule();
    // 524 数字滤波常数--LB, 17 通讯波特率--BAVD (cuts the link), 4096 a calibration point.
    const QString edited = EditedCopy(saved, {{524, 20}, {17, 3}, {4096, 200}});

    // The screenshot is taken only when TARVO_SCREENSHOT_DIR is set. The few event passes let the
    // shown dialog lay itself out before grab().
    onCompare = [](TConfigCompareForm* compare) {
        const QString folder = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
        if (folder.isEmpty()) return;
        compare->show();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        compare->grab().save(QDir(folder).filePath("config-compare.png"));
    };
    files.openAnswer = {edited};
    form->Config().CompareConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_EQ(comparedRows, 3);
    EXPECT_EQ(compareSummary, QStringLiteral("共3处差异"));

    // This mark makes WrittenSince count only the restore's writes, not the save's reads or the
    // compare's.
    const size_t before = RecordSize();
    form->Config().RestoreConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_EQ(questions, QStringList{QStringLiteral("确认写入2个参数？")});
    EXPECT_TRUE(restoreNote.contains(QStringLiteral("19200 bit/s")));
    EXPECT_EQ(WrittenSince(before), (std::vector<int>{524, 17}));
    ASSERT_FALSE(messages.calls.empty());
    EXPECT_EQ(messages.calls[0].kind, Message::Information) << messages.calls[0].text.toStdString();
    // The rate parameter 17 was among the writes, so the report asks for the port to be opened
    // again.
    EXPECT_TRUE(messages.calls[0].text.contains(QStringLiteral("请按新设置重新打开串口")));
}

TEST_F(ConfigWindow, InEnglishAFileSavedInChineseComparesEqualAndARestoreSaysWhatItDid) {
    StartUnlocked({});
    const QString chinese = SaveModule();
    // The destructor switches the language back even when an ASSERT returns early, so later tests
    // start in Chinese.
    struct Restore {
        ~Restore() { SwitchLanguage(Language::Chinese); }
    } restore;
    ASSERT_TRUE(SwitchLanguage(Language::English));
    Pump(50);  // the windows are told by a posted event
    EXPECT_EQ(form->Config().SaveConfigBtn->text(), QStringLiteral("Save to file"));
    EXPECT_EQ(form->Config().RestoreConfigBtn->text(), QStringLiteral("Restore from file"));

    // Saved again in English: the same module, the same file.
    const QString english = QString::fromStdString(dir.File("english.tarvo.json"));
    files.answer = english;
    form->Config().SaveConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_TRUE(messages.calls[0].text.startsWith(QStringLiteral("Saved ")))
        << messages.calls[0].text.toStdString();
    // Two files are chosen: the Chinese and the English saves of the same module are expected to
    // differ in no row.
    files.openAnswer = {chinese, english};
    form->Config().CompareConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_EQ(comparedRows, 0);

    QStringList headers;
    // The header texts are read inside the hook, while the dialog still exists.
    onCompare = [&headers](TConfigCompareForm* compare) {
        for (int c = 0; c < compare->Table()->columnCount(); ++c)
            headers << compare->Table()->horizontalHeaderItem(c)->text();
    };
    files.openAnswer = {EditedCopy(chinese, {{524, 20}, {17, 3}})};
    form->Config().CompareConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_EQ(compareSummary, QStringLiteral("2 difference(s)"));
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Page"), QStringLiteral("Parameter"),
                                    QStringLiteral("Address"), QStringLiteral("In the module"),
                                    QStringLiteral("File edited.tarvo.json")}));

    // The clear drops the compare's leftovers, so messages.calls[0] below is the restore's report.
    messages.calls.clear();
    const size_t before = RecordSize();
    form->Config().RestoreConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_TRUE(restoreNote.contains(QStringLiteral("2 parameter(s) will be written")))
        << restoreNote.toStdString();
    EXPECT_TRUE(restoreNote.contains(QStringLiteral("19200 bit/s"))) << restoreNote.toStdString();
    EXPECT_EQ(WrittenSince(before), (std::vector<int>{524, 17}));
    ASSERT_FALSE(messages.calls.empty());
    EXPECT_TRUE(messages.calls[0].text.contains(
        QStringLiteral("Open the port again with the new settings.")))
        << messages.calls[0].text.toStdString();
    // Named as the English pages name them, not by the file's Chinese.
    EXPECT_TRUE(messages.calls[0].text.contains(
        QStringLiteral("Written and verified: Input 1 / Digital filter constant--LB")))
        << messages.calls[0].text.toStdString();
    EXPECT_FALSE(messages.calls[0].text.contains(QStringLiteral("数字滤波常数")))
        << messages.calls[0].text.toStdString();
}

// A value of the file left out (523 小信号切除系数--CU takes 0 to 0.25) makes
// the restore partial, said as a warning, though every write went through.
TEST_F(ConfigWindow, ARestoreThatLeftAValueOutSaysItIsPartial) {
    StartUnlocked({});
    const QString edited = EditedCopy(SaveModule(), {{524, 20}, {523, 1.25}});
    files.openAnswer = {edited};
    const size_t before = RecordSize();
    form->Config().RestoreConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_EQ(WrittenSince(before), (std::vector<int>{524}));
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].kind, Message::Warning) << messages.calls[0].text.toStdString();
    EXPECT_TRUE(
        messages.calls[0].text.contains(QStringLiteral("部分未恢复：文件中1个参数的值未写入")))
        << messages.calls[0].text.toStdString();
}

TEST_F(ConfigWindow, ARateCancelledAfterItWentOutSaysTheLineMayHaveChanged) {
    // Regression: only rows the module answered counted, so a rate sent and
    // then cancelled before its answer said nothing of the line.
    constexpr int kRateRegister = 34;  // 17 通讯波特率--BAVD
    // The first run lets the restore finish, to learn where the rate's write falls in the record.
    // Without polling, the second run sends the same requests, so --silent-after at that index
    // silences the module at the rate's write.
    const QString saved = QString::fromStdString(dir.File("saved.tarvo.json"));
    StartWithoutPolling({}, saved);
    const QString edited = EditedCopy(saved, {{524, 20}, {17, 3}});
    files.openAnswer = {edited};
    form->Config().RestoreConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    // Where the rate's write comes when the restore runs to its end.
    const int rateWrite = WriteIndex(kRateRegister);
    ASSERT_GT(rateWrite, 0);
    ASSERT_FALSE(messages.calls.empty());
    // A finished restore states the new settings as certain, with "已改为".
    EXPECT_TRUE(messages.calls[0].text.contains(QStringLiteral("\n仪表的通讯设置已改为：")));
    // The window and the simulator are both torn down so the second StartWithoutPolling starts
    // from a fresh process.
    form->close();
    form.reset();
    ASSERT_TRUE(sim.Stop());

    // The module falls silent at the rate's write: "取消" while its answer is awaited.
    StartWithoutPolling({"--silent-after", std::to_string(rateWrite)}, saved);
    form->Config().RestoreConfigBtn->click();
    // The timeout of 10000 keeps the rate's answer awaited long after the record passes the index,
    // so the cancel lands while it is still pending.
    ASSERT_TRUE(PumpUntil([&] { return RecordSize() > size_t(rateWrite); }, 30000));
    form->findChild<QPushButton*>(QStringLiteral("OperationCancelBtn"))->click();
    ASSERT_TRUE(PumpUntil([&] { return !messages.calls.empty(); }, 30000));
    // The page read again after the restore meets the silent module too.
    form->Session().Cancel();
    ASSERT_TRUE(form->WaitIdle());
    // The first write to the rate register sits at the same index in both runs, which confirms the
    // module fell silent at that very write.
    EXPECT_EQ(WriteIndex(kRateRegister), rateWrite);
    ASSERT_FALSE(messages.calls.empty());
    const QString said = messages.calls[0].text;
    EXPECT_EQ(messages.calls[0].kind, Message::Error);
    EXPECT_TRUE(said.contains(QStringLiteral("已发送，未确认（已取消）："))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("\n仪表的通讯设置可能已改为：19200 bit/s")))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral("，请按新设置重新打开串口。"))) << said.toStdString();
    // "可能已改为" does not contain "通讯设置已改为", because "可能" sits between the two parts, so this check
    // excludes only the definite wording.
    EXPECT_FALSE(said.contains(QStringLiteral("通讯设置已改为"))) << said.toStdString();
}

// With No at the question nothing is written. With Yes and the tick set, the question counts 524
// and the calibration point 4096 as two, and both are written.
TEST_F(ConfigWindow, NoAtTheQuestionWritesNothingAndTheTickAddsCalibration) {
    StartUnlocked({});
    const QString edited = EditedCopy(SaveModule(), {{524, 20}, {4096, 200}});
    files.openAnswer = {edited};

    answerYes = false;
    size_t before = RecordSize();
    form->Config().RestoreConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_TRUE(WrittenSince(before).empty());

    answerYes = true;
    tickCalibration = true;
    questions.clear();
    before = RecordSize();
    form->Config().RestoreConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_EQ(questions, QStringList{QStringLiteral("确认写入2个参数？")});
    EXPECT_EQ(WrittenSince(before), (std::vector<int>{524, 4096}));
}

TEST_F(ConfigWindow, ABadFileIsRefusedWithItsFirstProblemAndNothingSent) {
    StartUnlocked({});
    // Parameter 524 only takes integers, so 10.5 is refused when the file is checked. Foreground
    // ignores the polling reads, so an empty result means the restore sent nothing at all.
    const QString edited = EditedCopy(SaveModule(), {{524, 10.5}});
    files.openAnswer = {edited};
    const size_t before = RecordSize();
    form->Config().RestoreConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].kind, Message::Error);
    EXPECT_TRUE(messages.calls[0].text.contains(QStringLiteral("值应为整数，文件中为10.5")))
        << messages.calls[0].text.toStdString();
    EXPECT_TRUE(Foreground(before).empty());
}

TEST_F(ConfigWindow, ReportIsWrittenAsPdfAndHtml) {
    // 531 is set to 1.5 on the simulator. The report's row shows 1062 (twice 531) in the address
    // column and the value with three decimals.
    StartUnlocked({"--set", "531=1.5"});
    const QString path = QString::fromStdString(dir.File("调试报告"));
    files.answer = path;
    form->Config().ReportBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].kind, Message::Information) << messages.calls[0].text.toStdString();
    QFile pdf(path + ".pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // "%PDF-" is the header every PDF file starts with.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    const QString html = QString::fromStdString(ReadText(dir.File("调试报告.html")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<td>满度修正系数--FI</td><td>1062</td><td>1.500</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>通道8</td>")));
    const QString folder = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    // The PDF is copied out only when a screenshot folder is given.
    if (!folder.isEmpty()) QFile::copy(path + ".pdf", QDir(folder).filePath("report.pdf"));
}

TEST_F(ConfigWindow, NoFileIsReplacedThatTheUserWasNotAskedAbout) {
    StartUnlocked({});
    WriteText(dir.File("keep.tarvo.json"), "kept");
    WriteText(dir.File("rep.html"), "kept");

    // The dialog is told the suffix, so that its own question covers the
    // name it returns; a name the window completes is asked about again.
    files.answer = QString::fromStdString(dir.File("keep"));
    // The overwrite question for keep.tarvo.json is answered No. The file keeps its text, nothing
    // is sent, and no message follows.
    answerYes = false;
    const size_t before = RecordSize();
    form->Config().SaveConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_EQ(files.suffixes.back(), QStringLiteral("tarvo.json"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("keep.tarvo.json")));
    EXPECT_EQ(ReadText(dir.File("keep.tarvo.json")), "kept");
    EXPECT_TRUE(Foreground(before).empty());
    EXPECT_TRUE(messages.calls.empty());

    // The same save answered Yes now replaces the file.
    answerYes = true;
    form->Config().SaveConfigBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_NE(ReadText(dir.File("keep.tarvo.json")), "kept");

    // The report's HTML beside the PDF takes a name of its own.
    questions.clear();
    // rep.html already exists, so the HTML goes to rep_2.html without a question. The report's
    // message then names that file.
    files.answer = QString::fromStdString(dir.File("rep.pdf"));
    form->Config().ReportBtn->click();
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_EQ(files.suffixes.back(), QStringLiteral("pdf"));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(ReadText(dir.File("rep.html")), "kept");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dir.File("rep_2.html"))));
    ASSERT_FALSE(messages.calls.empty());
    EXPECT_TRUE(messages.calls.back().text.contains(QStringLiteral("rep_2.html")));
}

// All four file buttons are disabled before connecting; the report button becomes enabled after
// unlocking.
TEST_F(ConfigWindow, FileActionsNeedAModuleUnlocked) {
    Start({});
    for (QPushButton* b : {form->Config().SaveConfigBtn, form->Config().CompareConfigBtn,
                           form->Config().RestoreConfigBtn, form->Config().ReportBtn})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    ASSERT_TRUE(Connect());
    Unlock(kLevel4);
    ASSERT_TRUE(form->Config().ReportBtn->isEnabled());

    // A connection that fails forgets the module, and its file actions go.
    form->Connection().Addr->SetValue(9);  // nobody answers there
    // The short timeout makes the failed connection quick.
    form->Connection().TimeOut->SetValue(200);
    messages.calls.clear();
    EXPECT_FALSE(Connect());
    for (QPushButton* b : {form->Config().SaveConfigBtn, form->Config().CompareConfigBtn,
                           form->Config().RestoreConfigBtn, form->Config().ReportBtn,
                           form->Maintenance().DuplicateBtn})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
}

}  // namespace
}  // namespace tarvo::test
