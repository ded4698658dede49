// Commissioning from the window's bus table against a simulated line:
// "分配地址" moves the selected module to the next free address (the write
// goes to its old address, the row then shows it at the new one); "应用配置
// 文件…" writes a file to the ticked modules, and a module that falls silent
// half way is said incomplete with its writes not confirmed while the others
// are confirmed; "与文件比较…" names the module and parameter that differ.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "connect_fixture.h"
#include "module/AssignAddress.h"
#include "support/ConfigSample.h"
#include "ui/bus/ApplyDialog.h"
#include "ui/bus/AssignDialog.h"
#include "ui/bus/BusController.h"
#include "ui/bus/BusPage.h"
#include "ui/bus/LineResultView.h"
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
        // The commissioning dialogs answered as a technician would; the
        // result view kept for the test to read.
        options.runDialog = [this](QDialog* dialog) {
            if (auto* assign = qobject_cast<AssignDialog*>(dialog)) {
                assign->CodeEdit->setText(QString::number(kCode));
                return int(QDialog::Accepted);
            }
            if (auto* apply = qobject_cast<ApplyDialog*>(dialog)) {
                applyQuestion = apply->QuestionLabel->text();
                lineRowsOffered = !apply->LineRowsBox->isChecked();
                apply->CodeEdit->setText(QString::number(kCode));
                return int(QDialog::Accepted);
            }
            if (auto* view = qobject_cast<LineResultView*>(dialog)) {
                summary = view->SummaryLabel->text();
                modules = Rows(view->ModulesTable);
                params = Rows(view->ParamsTable);
            }
            return int(QDialog::Rejected);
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
    // A file of the newer catalogue with these three values of the first
    // input (the communication row left out).
    QString File(double zero, double signalType, double filter) {
        ConfigSnapshot file = SmallSnapshot();
        file.params.pop_back();
        file.params[0].value = zero;
        file.params[1].value = signalType;
        file.params[2].value = filter;
        file.params[2].text = std::to_string(int(filter));
        const QString path = QString::fromStdString(dir.File("golden.tarvo.json"));
        ConfigFileError error;
        EXPECT_EQ(WriteConfigFile(path, file, &error), kConfigOk);
        dialogs.openAnswer = {path};
        return path;
    }
    // The rows of `rows` whose first cell is `address`.
    static std::vector<QStringList> Of(const std::vector<QStringList>& rows, int address) {
        std::vector<QStringList> of;
        for (const QStringList& row : rows)
            if (row[0] == QString::number(address)) of.push_back(row);
        return of;
    }

    ScriptedFileDialogs dialogs;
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

TEST_F(BusCommission, AModuleSilentMidApplyIsIncompleteAndTheOthersConfirmed) {
    // Module 2 answers slowly, so that it falls silent among its writes.
    Start({"--module", "1", "--module", "2,delay=150", "--module", "3"});
    Sweep("1-3", 400);
    ASSERT_EQ(BusView().BusTable->rowCount(), 3);
    File(0.5, 15, 7);
    bool silenced = false;
    QObject::connect(form->Runner(), &OperationRunner::Progress, form.get(),
                     [&](const QString& text) {
                         if (!silenced && text.contains("（地址2）：正在写入"))
                             silenced = sim.Command("silent 2");
                     });
    BusView().ApplyBtn->click();
    ASSERT_TRUE(form->WaitIdle(60000));
    EXPECT_TRUE(silenced);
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
}

TEST_F(BusCommission, ACheckNamesTheModuleAndParameterThatDiffer) {
    Start({"--module", "1,set=516=0.1,set=518=15,set=524=10", "--module",
           "2,set=516=0.1,set=518=15,set=524=9"});
    Sweep("1-2");
    File(0.1, 15, 10);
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

}  // namespace
}  // namespace tarvo::test
