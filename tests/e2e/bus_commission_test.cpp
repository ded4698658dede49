// Commissioning from the window's bus table against a simulated line:
// "分配地址" moves the selected module to the next free address (the write
// goes to its old address, the row then shows it at the new one); "应用配置
// 文件…" writes a file to the ticked modules, and a module that falls silent
// half way is said incomplete with its writes not confirmed while the others
// are confirmed; "与文件比较…" names the module and parameter that differ.
// The last test makes the documents' pictures of these at 1366x768 in both
// languages, only when TARVO_SCREENSHOT_DIR names a folder:
//   TARVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a
//     -s "-screen 0 1366x768x24" build/tests/e2e/bus_commission_test

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>
#include <functional>
#include <memory>

#include "connect_fixture.h"
#include "language/AppLanguage.h"
#include "module/AssignAddress.h"
#include "module/ConfigFile.h"
#include "ui/UiLanguage.h"
#include "ui/bus/AssignDialog.h"
#include "ui/bus/BusController.h"
#include "ui/bus/BusPage.h"
#include "ui/bus/LineResultView.h"
#include "ui/bus/LineRunDialog.h"
#include "ui/session/OperationRunner.h"

namespace tarvo::test {
namespace {

// Level 4 of the simulated module's code table.
constexpr int32_t kCode = 4004;

class BusCommission : public ConnectedWindow {
  protected:
    void SetUp() override {
        ConnectedWindow::SetUp();
        options.fileDialogs = &dialogs;
        // The commissioning dialogs answered as a technician would (shown
        // first when a picture is taken of them); the result view kept for
        // the test to read; the password dialog as the fixture answers it.
        options.runDialog = [this, password = options.runDialog](QDialog* dialog) {
            if (shoot &&
                (qobject_cast<AssignDialog*>(dialog) || qobject_cast<LineResultView*>(dialog))) {
                dialog->show();
                shoot();
            }
            if (auto* assign = qobject_cast<AssignDialog*>(dialog)) {
                assign->CodeEdit->setText(QString::number(kCode));
                if (assignAs) assignAs(assign);
                return int(shoot ? QDialog::Rejected : QDialog::Accepted);
            }
            if (auto* apply = qobject_cast<LineRunDialog*>(dialog)) {
                applyQuestion = apply->QuestionLabel->text();
                lineRowsOffered = !apply->LineRowsBox->isChecked();
                apply->CodeEdit->setText(QString::number(kCode));
                return int(QDialog::Accepted);
            }
            if (auto* view = qobject_cast<LineResultView*>(dialog)) {
                summary = view->SummaryLabel->text();
                modules = Rows(view->ModulesTable);
                params = Rows(view->ParamsTable);
                if (!recordPath.isEmpty()) {
                    dialogs.answer = recordPath;
                    view->SaveRecordBtn->click();
                }
                return int(QDialog::Accepted);
            }
            return password(dialog);
        };
    }
    static std::vector<QStringList> Rows(const QTableWidget* table) {
        std::vector<QStringList> rows;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columnCount(); ++c)
                row << (table->item(r, c) ? table->item(r, c)->text() : QString());
            rows.push_back(row);
        }
        return rows;
    }
    BusPage& BusView() const { return *form->Bus().Page; }
    QString Cell(int row, int col) const {
        const QTableWidgetItem* item = BusView().BusTable->item(row, col);
        return item ? item->text() : QString();
    }
    void Sweep(const QString& addresses, int firstByteMs = 80) {
        form->Bus().SweepFirstByteMs = firstByteMs;
        form->Bus().BusAddressEdit->setText(addresses);
        form->Bus().ScanBusBtn->click();
        ASSERT_TRUE(form->WaitIdle(60000));
        Pump(50);
    }
    // The configuration of the module of the table's first row, saved by
    // the window (opened, unlocked, "保存参数到文件") with the values of
    // `changes` (parameter address, value), as the file for the next "打开".
    void SaveGoldenFile(const std::vector<std::pair<int32_t, double>>& changes) {
        form->Bus().OpenModule(0);
        Unlock(kCode);
        const std::string path = dir.File("golden.tarvo.json");
        dialogs.answer = QString::fromStdString(path);
        form->Config().SaveConfigBtn->click();
        ASSERT_TRUE(form->WaitIdle());
        form->Bus().BackToBusBtn->click();
        ConfigSnapshot file;
        ConfigFileError error;
        ASSERT_EQ(ReadConfigFile(dialogs.answer, &file, &error), kConfigOk);
        for (ConfigParam& p : file.params)
            for (const auto& [address, value] : changes)
                if (p.address == address) p.value = value;
        ASSERT_EQ(WriteConfigFile(dialogs.answer, file, &error), kConfigOk);
        dialogs.openAnswer = {dialogs.answer};
        messages.calls.clear();
    }
    // Silences module `address` once the busy bar says it is being written
    // (`writing`, in the language in force); true once it was.
    std::shared_ptr<bool> SilenceWhenWriting(int address, const QString& writing) {
        auto silenced = std::make_shared<bool>(false);
        QObject::connect(form->Runner(), &OperationRunner::Progress, form.get(),
                         [this, silenced, address, writing](const QString& text) {
                             if (!*silenced && text.contains(writing))
                                 *silenced = sim.Command("silent " + std::to_string(address));
                         });
        return silenced;
    }
    static QStringList ReadLines(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }
    // The rows of `rows` whose first cell is `address`.
    static std::vector<QStringList> Of(const std::vector<QStringList>& rows, int address) {
        std::vector<QStringList> of;
        for (const QStringList& row : rows)
            if (row[0] == QString::number(address)) of.push_back(row);
        return of;
    }

    ScriptedFileDialogs dialogs;
    std::function<void()> shoot;                  // takes a picture of the dialog shown
    std::function<void(AssignDialog*)> assignAs;  // the assign dialog's choices
    QString recordPath;  // the batch record is saved here from the result view
    QString applyQuestion;
    bool lineRowsOffered = false;
    QString summary;
    std::vector<QStringList> modules;
    std::vector<QStringList> params;
};

TEST_F(BusCommission, AssignMovesTheSelectedModuleToTheNextFreeAddress) {
    Start({"--module", "1", "--module", "2", "--module", "3"});
    Sweep("1-4");
    ASSERT_EQ(BusView().BusTable->rowCount(), 3);
    const QString identity = Cell(0, BusPage::kIdentity);
    BusView().BusTable->selectRow(0);
    ASSERT_TRUE(BusView().AssignBtn->isEnabled());
    const size_t before = RecordSize();
    BusView().AssignBtn->click();
    ASSERT_TRUE(form->WaitIdle(30000));
    Pump(50);

    // 2 and 3 are the table's: 4 is the lowest free address.
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_TRUE(messages.calls[0].text.contains("已从地址1改到地址4"))
        << messages.calls[0].text.toStdString();
    const auto record = sim.ReadRecord();
    const auto writes = std::count_if(record.begin() + before, record.end(), [](auto& r) {
        return r.addr == 1 && r.fn == 102 && r.start == 2 * kAddressParam && r.value == 4;
    });
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Cell(0, BusPage::kAddress), "4");
    EXPECT_EQ(Cell(0, BusPage::kIdentity), identity);
    // Polled at its new address again.
    const auto& targets = form->Session().PollSettings.Targets;
    EXPECT_TRUE(std::any_of(targets.begin(), targets.end(), [](auto& t) { return t.slave == 4; }));
    EXPECT_TRUE(PumpUntil([&] { return Cell(0, BusPage::kState) == "在线"; }, 5000))
        << Cell(0, BusPage::kState).toStdString();
}

TEST_F(BusCommission, AModuleMovedToAnotherParityLeavesThePollOfTheRest) {
    Start({"--module", "1", "--module", "2"});
    Sweep("1-2");
    assignAs = [](AssignDialog* dialog) {
        dialog->AddressBox->setChecked(false);
        dialog->ParityBox->setCurrentIndex(dialog->ParityBox->findText("奇校验"));
    };
    BusView().BusTable->selectRow(0);
    const size_t before = RecordSize();
    BusView().AssignBtn->click();
    ASSERT_TRUE(form->WaitIdle(30000));
    Pump(50);

    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_TRUE(messages.calls[0].text.contains("并在新设置上确认"))
        << messages.calls[0].text.toStdString();
    // The module was proven at 8O1 after the writes; the rest of the line
    // is polled at 8E1 again, without it.
    const auto record = sim.ReadRecord();
    EXPECT_TRUE(std::any_of(record.begin() + before, record.end(),
                            [](auto& r) { return r.addr == 1 && r.line == "19200,8O1"; }));
    EXPECT_EQ(Cell(0, BusPage::kState), "已改为19200 8O1");
    EXPECT_FALSE(BusView().Ticked(0));
    const auto& targets = form->Session().PollSettings.Targets;
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].slave, 2);
    const size_t after = RecordSize();
    EXPECT_TRUE(PumpUntil(
        [&] {
            const auto now = sim.ReadRecord();
            return std::any_of(now.begin() + after, now.end(), [](auto& r) {
                return r.addr == 2 && r.line == "19200,8E1" && !r.modules.empty();
            });
        },
        5000))
        << "module 2 answers at the line's settings again";
}

TEST_F(BusCommission, AModuleSilentMidApplyIsIncompleteAndTheOthersConfirmed) {
    // Module 2 answers slowly, so that it falls silent among its writes.
    Start({"--module", "1", "--module", "2,delay=60", "--module", "3"});
    Sweep("1-3", 400);
    ASSERT_EQ(BusView().BusTable->rowCount(), 3);
    // Two values of the first input changed: zero correction and filter.
    SaveGoldenFile({{516, 0.5}, {524, 7}});
    const auto silenced = SilenceWhenWriting(2, "（地址2）：正在写入");
    recordPath = QString::fromStdString(dir.File("batch.csv"));
    BusView().ApplyBtn->click();
    ASSERT_TRUE(form->WaitIdle(60000));
    EXPECT_TRUE(*silenced);
    EXPECT_TRUE(applyQuestion.contains("3台仪表")) << applyQuestion.toStdString();
    EXPECT_TRUE(lineRowsOffered) << "the communication rows are left out unless ticked";

    ASSERT_EQ(modules.size(), 3u) << summary.toStdString();
    EXPECT_EQ(modules[0][LineResultView::kResult], "已确认");
    EXPECT_EQ(modules[1][LineResultView::kResult], "未完成");
    EXPECT_EQ(modules[2][LineResultView::kResult], "已确认");
    EXPECT_EQ(modules[0][LineResultView::kConfirmed], modules[0][LineResultView::kWritten]);
    EXPECT_NE(modules[0][LineResultView::kConfirmed], "0");
    // Module 2's writes not read back are listed, none of the others'.
    const auto unconfirmed = Of(params, 2);
    EXPECT_FALSE(unconfirmed.empty());
    EXPECT_EQ(unconfirmed.size(), params.size());
    EXPECT_LT(modules[1][LineResultView::kConfirmed].toInt(), 3);
    // Polling of the others went on after.
    EXPECT_TRUE(form->Session().PollingEnabled());

    // The batch record claims success only for the modules read back.
    const QStringList csv = ReadLines(recordPath);
    ASSERT_EQ(csv.size(), 4) << csv.join('\n').toStdString();
    for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE(m);
        const QStringList row = csv[m].split(',');
        EXPECT_EQ(row[1], QString::number(m));
        EXPECT_EQ(row[6], "golden.tarvo.json");
        EXPECT_EQ(row[7].size(), 64) << "the file's SHA-256";
        // Read once after the run: none of the answering modules' channels
        // shows a special value; the silent one was not read.
        EXPECT_EQ(row[11], m == 2 ? "" : "ok");
        EXPECT_EQ(row[14], m == 2 ? "no" : "yes");
        // The command line's sentence: the module, then its result.
        EXPECT_TRUE(row[15].startsWith(QStringLiteral("地址%1 · ").arg(m)))
            << row[15].toStdString();
        EXPECT_TRUE(row[15].contains(m == 2 ? "：未完成：" : "：已确认："))
            << row[15].toStdString();
    }
    EXPECT_TRUE(QFile::exists(QString(recordPath).replace(".csv", ".html")));
}

TEST_F(BusCommission, ACancelDuringTheFirstModuleSendsNothingToTheNext) {
    Start({"--module", "1", "--module", "2"});
    Sweep("1-2");
    SaveGoldenFile({{516, 0.5}, {524, 7}});
    QObject::connect(form->Runner(), &OperationRunner::Progress, form.get(),
                     [this](const QString& text) {
                         if (text.contains("（地址1）：正在写入")) form->Runner()->Cancel();
                     });
    const size_t before = RecordSize();
    BusView().ApplyBtn->click();
    ASSERT_TRUE(form->WaitIdle(30000));

    ASSERT_EQ(modules.size(), 2u) << summary.toStdString();
    EXPECT_NE(modules[0][LineResultView::kResult], "已确认");
    EXPECT_EQ(modules[1][LineResultView::kResult], "已取消");
    const auto record = sim.ReadRecord();
    EXPECT_TRUE(std::none_of(record.begin() + before, record.end(),
                             [](auto& r) { return r.addr == 2 && r.hasValue; }));
}

TEST_F(BusCommission, ACheckNamesTheModuleAndParameterThatDiffer) {
    Start({"--module", "1,set=524=10", "--module", "2,set=524=9"});
    Sweep("1-2");
    SaveGoldenFile({});
    const size_t before = RecordSize();
    BusView().CheckBtn->click();
    ASSERT_TRUE(form->WaitIdle(60000));

    ASSERT_EQ(modules.size(), 2u) << summary.toStdString();
    EXPECT_EQ(modules[0][LineResultView::kResult], "已确认");
    EXPECT_EQ(modules[1][LineResultView::kResult], "有差异");
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0][LineResultView::kParamAddress], "2");
    EXPECT_TRUE(params[0][LineResultView::kParamName].contains("数字滤波常数--LB"));
    EXPECT_EQ(params[0][LineResultView::kFileValue], "10");
    EXPECT_EQ(params[0][LineResultView::kModuleValue], "9");
    // A check writes no parameter (the key register, address 0, takes the
    // access code).
    const auto record = sim.ReadRecord();
    EXPECT_TRUE(std::none_of(record.begin() + before, record.end(),
                             [](auto& r) { return r.hasValue && r.start != 0; }));
}

TEST_F(BusCommission, Screenshots) {
    const QString shots = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "TARVO_SCREENSHOT_DIR names no folder";
    for (Language language : {Language::Chinese, Language::English}) {
        SCOPED_TRACE(LanguageCode(language));
        QString name;  // of the next picture
        shoot = [&] {
            Pump(300);
            EXPECT_TRUE(form->screen()->grabWindow(0).save(
                QDir(shots).filePath(name.arg(LanguageCode(language)))));
        };
        Start({"--module", "1", "--module", "2,delay=60", "--module", "3", "--module", "4"});
        SwitchLanguage(language);
        form->setGeometry(form->screen()->availableGeometry().adjusted(0, 30, 0, 0));
        Sweep("1-4", 400);
        ASSERT_EQ(BusView().BusTable->rowCount(), 4);
        SaveGoldenFile({{516, 0.5}, {524, 7}});
        // Opening module 1 for its file widens the English window past the
        // screen (1432 px): put back to the screen's width for the pictures.
        form->setGeometry(form->screen()->availableGeometry().adjusted(0, 30, 0, 0));
        Pump(1000);

        name = QStringLiteral("bus-assign-%1.png");
        BusView().BusTable->selectRow(0);
        BusView().AssignBtn->click();

        const auto silenced = SilenceWhenWriting(2, language == Language::Chinese
                                                        ? QStringLiteral("（地址2）：正在写入")
                                                        : QStringLiteral("(address 2): Writing"));
        name = QStringLiteral("bus-apply-%1.png");
        BusView().ApplyBtn->click();
        ASSERT_TRUE(form->WaitIdle(60000));
        EXPECT_TRUE(*silenced);

        ASSERT_TRUE(sim.Command("back 2"));
        name = QStringLiteral("bus-check-%1.png");
        BusView().CheckBtn->click();
        ASSERT_TRUE(form->WaitIdle(60000));

        form->close();
        form.reset();
        sim.Stop();
        SwitchLanguage(Language::Chinese);
    }
}

}  // namespace
}  // namespace tarvo::test
