// "搜索仪表" in the main window against the simulated module set to a line
// and an address: the list of finds, "使用", "搜索全部地址", "取消".

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

#include "connect_fixture.h"
#include "language/AppLanguage.h"
#include "ui/UiLanguage.h"
#include "ui/scan/ScanForm.h"
#include "ui/session/OperationRunner.h"
#include "ui/toolkit/CrossEdit.h"

namespace tarvo::test {
namespace {

// Fixture over ConnectedWindow, which supplies form, sim, messages, Pump, Start, Connect and
// RecordSize. It adds three things: a module start with a wider scan margin, a scan driver that
// holds the test until the scan ends, and readers for the result grid.
class ScanWindow : public ConnectedWindow {
  protected:
    // Call this before touching form->Scan(), since Start builds the window; the margin is set
    // after Start so its value is the one in force.
    void StartModule(const std::vector<std::string>& simArguments) {
        Start(simArguments);
        // Short waits are the benchmark's business; a loaded test machine
        // must not miss the module.
        form->Scan().ScanMarginMs = 80;
    }
    // Presses "搜索仪表" and waits until `until` holds or the scan ends.
    void Scan(const std::function<bool()>& until = {}) {
        // Clicking must make the form busy and disable the button at once, so these checks come
        // before any events are pumped.
        form->Scan().ScanBtn->click();
        EXPECT_TRUE(form->Busy());
        EXPECT_FALSE(form->Scan().ScanBtn->isEnabled()) << "no second scan while one runs";
        // Pumps 20 ms at a time for at most two minutes, stopping at whichever comes first: the
        // form idle, the deadline, or `until` returning true. An empty `until` is false as a
        // std::function, so it never ends the wait. Callers still call WaitIdle after, since a
        // stop by `until` leaves the scan running.
        QDeadlineTimer deadline(120000);
        while (form->Busy() && !deadline.hasExpired() && !(until && until())) Pump(20);
    }
    TScanForm* Results() const { return form->Scan().ScanForm; }
    // A cell with no item reads as an empty string, so a missing row fails the comparison instead
    // of dereferencing null.
    QString Cell(int row, int col) const {
        const QTableWidgetItem* item = Results()->ResultGrid->item(row, col);
        return item ? item->text() : QString();
    }
};

TEST_F(ScanWindow, AModuleAtAddressSevenAnd38400IsFoundAndUsed) {
    StartModule({"--line", "38400,8E1", "--address", "7", "--firmware", "134"});
    // Without this the plain scan would not try address 7; the third test shows a module at
    // address 5 missed until every address is swept.
    form->Connection().Addr->SetValue(7);
    Scan();
    ASSERT_TRUE(form->WaitIdle());
    // Lets pending events run before the grid and status text are read.
    Pump();
    EXPECT_TRUE(form->Scan().ScanBtn->isEnabled());
    ASSERT_EQ(Results()->FindCount(), 1);
    EXPECT_EQ(Cell(0, TScanForm::kAddress), "7");
    EXPECT_EQ(Cell(0, TScanForm::kRate), "38400");
    EXPECT_EQ(Cell(0, TScanForm::kParity), "偶校验");
    EXPECT_EQ(Cell(0, TScanForm::kStopBits), "1");
    EXPECT_EQ(Cell(0, TScanForm::kIdentity), "KVT742-134");
    EXPECT_EQ(Cell(0, TScanForm::kFirmware), "134");
    EXPECT_TRUE(Results()->StateText->text().startsWith("搜索结束：找到仪表1台"));

    // Other settings on the page: "使用" puts the module's in their place.
    form->Connection().bpsSel->setCurrentIndex(0);
    form->Connection().Parity->setCurrentIndex(0);
    form->Connection().Stop->setText("2");
    form->Connection().Addr->SetValue(1);
    auto* use = qobject_cast<QPushButton*>(Results()->ResultGrid->cellWidget(0, TScanForm::kUse));
    ASSERT_NE(use, nullptr);
    ASSERT_TRUE(use->isEnabled());
    use->click();
    // "使用" also connects: the checks below expect no message raised, firmware 134 read from the
    // module, and polling running at slave 7.
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_EQ(form->Connection().bpsSel->currentText(), "38400");
    EXPECT_EQ(form->Connection().Parity->currentText(), "偶校验");
    EXPECT_EQ(form->Connection().Stop->text(), "1");
    EXPECT_EQ(form->Connection().Addr->Value(), 7);
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_EQ(form->Session().Module().firmware, 134);
    ASSERT_TRUE(form->ReadMeasurementThread);
    EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());
    EXPECT_EQ(form->Session().Module().slave, 7);
}

TEST_F(ScanWindow, InEnglishTheFindIsListedAndUsedWithEnglishTexts) {
    // The destructor switches back to Chinese even when an ASSERT returns early, so later tests
    // find Chinese texts.
    struct Restore {
        ~Restore() { SwitchLanguage(Language::Chinese); }
    } restore;
    StartModule({"--line", "38400,8O1", "--address", "7"});
    ASSERT_TRUE(SwitchLanguage(Language::English));
    Pump(50);  // the windows are told by a posted event
    EXPECT_EQ(form->Scan().ScanBtn->text(), QStringLiteral("Find modules"));
    form->Connection().Addr->SetValue(7);
    Scan();
    ASSERT_TRUE(form->WaitIdle());
    Pump();
    ASSERT_EQ(Results()->FindCount(), 1);
    EXPECT_EQ(Cell(0, TScanForm::kParity), QStringLiteral("Odd"));
    EXPECT_TRUE(Results()->StateText->text().startsWith(QStringLiteral("Search finished: ")))
        << Results()->StateText->text().toStdString();
    auto* use = qobject_cast<QPushButton*>(Results()->ResultGrid->cellWidget(0, TScanForm::kUse));
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->text(), QStringLiteral("Use"));
    use->click();
    ASSERT_TRUE(form->WaitIdle());
    EXPECT_EQ(form->Connection().Parity->currentText(), QStringLiteral("Odd"));
    EXPECT_EQ(form->Connection().bpsSel->currentText(), QStringLiteral("38400"));
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_EQ(form->Session().Module().slave, 7);
    ASSERT_TRUE(form->ReadMeasurementThread);
    EXPECT_TRUE(form->ReadMeasurementThread->PollingEnabled());
}

TEST_F(ScanWindow, AModuleBeyondAddressOneIsFoundOnlyWithEveryAddress) {
    // The module answers only at address 5, so the first scan finds none and leaves the port
    // closed.
    StartModule({"--line", "9600,8E1", "--address", "5"});
    Scan();
    ASSERT_TRUE(form->WaitIdle());
    Pump();
    EXPECT_EQ(Results()->FindCount(), 0);
    EXPECT_TRUE(Results()->StateText->text().startsWith("搜索结束：找到仪表0台"));
    EXPECT_FALSE(form->Comm1->Active()) << "with no module connected the port is let go";

    form->Scan().ScanAllChk->setChecked(true);
    // The sweep reaches 9600 8E1 first; the rest of it would take minutes.
    Scan([&] { return Results()->FindCount() > 0; });
    // Cancel ends the sweep once the find is listed. The find stays in the grid, and the status
    // reads 搜索已取消 instead of the end text.
    form->Runner()->Cancel();
    ASSERT_TRUE(form->WaitIdle());
    Pump();
    ASSERT_EQ(Results()->FindCount(), 1);
    EXPECT_EQ(Cell(0, TScanForm::kAddress), "5");
    EXPECT_EQ(Cell(0, TScanForm::kRate), "9600");
    EXPECT_TRUE(Results()->StateText->text().startsWith("搜索已取消"));
}

TEST_F(ScanWindow, CancelStopsWithinOneProbe) {
    StartModule({"--no-answer"});
    // With --no-answer every probe times out and is recorded, so three entries mean the scan is
    // mid-sweep when cancelled.
    Scan([&] { return RecordSize() >= 3; });
    const size_t atCancel = RecordSize();
    form->Runner()->Cancel();
    ASSERT_TRUE(form->WaitIdle());
    Pump(200);
    // At most one more entry is allowed: the probe already under way when Cancel came.
    EXPECT_LE(RecordSize(), atCancel + 1);
    EXPECT_TRUE(Results()->StateText->text().startsWith("搜索已取消"));
    EXPECT_TRUE(form->Scan().ScanBtn->isEnabled());
}

TEST_F(ScanWindow, AnotherModelIsListedAsAnotherDeviceWithItsReply) {
    // An identity that is not the expected model is listed as another device with its raw reply.
    // It gets no "使用" button and is counted apart from modules in the status text.
    StartModule({"--line", "19200,8N1", "--identity", "QX200-12"});
    Scan();
    ASSERT_TRUE(form->WaitIdle());
    Pump();
    ASSERT_EQ(Results()->FindCount(), 1);
    EXPECT_EQ(Cell(0, TScanForm::kRate), "19200");
    EXPECT_EQ(Cell(0, TScanForm::kParity), "无校验");
    const QString text = Cell(0, TScanForm::kIdentity);
    EXPECT_TRUE(text.startsWith("其他设备（QX200-12） 应答：01 67 10 ")) << text.toStdString();
    EXPECT_EQ(Results()->ResultGrid->cellWidget(0, TScanForm::kUse), nullptr) << "no 使用";
    EXPECT_TRUE(Results()->StateText->text().startsWith("搜索结束：找到仪表0台，其他设备1个"));
}

TEST_F(ScanWindow, AModuleConnectedBeforeIsPolledOnItsLineAgainAfterTheScan) {
    // The fixture's settings: 19200 bit/s, even parity.
    StartModule({"--line", "19200,8E1"});
    // Connecting first puts a module in use and polling on. The scan then moves the port across
    // other lines, and it must come back to 19200 8E1.
    ASSERT_TRUE(Connect());
    Scan();
    ASSERT_TRUE(form->WaitIdle());
    const size_t after = RecordSize();
    Pump(600);
    // The module hears only its own line: new live-value reads mean the port
    // is back on it.
    const auto record = sim.ReadRecord();
    int reads = 0;
    // Counts only entries written after the scan with function code 4, the live-value read. Two or
    // more within 600 ms show that polling resumed on the module's line.
    for (size_t i = after; i < record.size(); ++i) reads += record[i].fn == 4;
    EXPECT_GE(reads, 2);
}

// A connection that failed after a good one leaves polling off; the scan
// must not bring back the polling of the module forgotten then.
TEST_F(ScanWindow, AfterAFailedConnectionNoPollingResumesWithTheScan) {
    StartModule({"--line", "19200,8E1"});
    ASSERT_TRUE(Connect());
    form->Connection().Addr->SetValue(2);  // nobody answers there
    // This failure forgets the module at address 1, so the scan below has no connection to
    // restore.
    EXPECT_FALSE(Connect());
    messages.calls.clear();
    form->Connection().Addr->SetValue(1);
    Scan();
    ASSERT_TRUE(form->WaitIdle());
    const size_t after = RecordSize();
    Pump(400);
    EXPECT_FALSE(form->ReadMeasurementThread->PollingEnabled());
    // The record does not grow at all, so nothing is sent after the scan, and the port is closed.
    EXPECT_EQ(RecordSize(), after) << "no live-value reads after the scan";
    EXPECT_FALSE(form->Comm1->Active());
}

}  // namespace
}  // namespace tarvo::test
