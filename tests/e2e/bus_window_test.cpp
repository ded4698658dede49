// The window's bus view against a simulated line of modules: "搜索总线"
// lists each module once and nothing else, the ticked modules are polled in
// turn with each value from its own address, a silent module is said, one
// module opened and the bus polled again, the list exported, a sweep
// cancelled, a wrong address list refused before anything is sent.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <set>

#include "connect_fixture.h"
#include "ui/bus/BusController.h"
#include "ui/bus/BusPage.h"
#include "ui/connection/ConnectionController.h"
#include "ui/session/FileChooser.h"
#include "ui/session/OperationRunner.h"

namespace tarvo::test {
namespace {

class BusWindow : public ConnectedWindow {
  protected:
    void SetUp() override {
        ConnectedWindow::SetUp();
        options.fileDialogs = &dialogs;
    }
    BusController& Bus() const { return form->Bus(); }
    BusPage& BusView() const { return *form->Bus().Page; }
    QString Cell(int row, int col) const {
        const QTableWidgetItem* item = BusView().BusTable->item(row, col);
        return item ? item->text() : QString();
    }
    QString ValueCell(int row, int col) const {
        const QTableWidgetItem* item = BusView().ValuesTable->item(row, col);
        return item ? item->text() : QString();
    }
    void Start(const std::vector<std::string>& simArguments) {
        ConnectedWindow::Start(simArguments);
        // Short waits are the benchmark's business; a loaded test machine
        // must not miss a module.
        Bus().SweepFirstByteMs = 80;
    }
    // Sweeps `addresses` and waits for the end.
    void Sweep(const QString& addresses) {
        Bus().BusAddressEdit->setText(addresses);
        Bus().ScanBusBtn->click();
        ASSERT_TRUE(form->WaitIdle(120000));
        Pump(50);
    }
    // Whether every row of the values table holds its address's values,
    // channel c of address A reading A*100 + c (and a drift of tenths).
    bool ValuesTellTheirAddress() const {
        const QTableWidget* values = BusView().ValuesTable;
        if (values->rowCount() == 0) return false;
        for (int r = 0; r < values->rowCount(); ++r) {
            const int address = ValueCell(r, 0).toInt();
            for (int c = 1; c <= 8; ++c) {
                bool ok = false;
                const double v = ValueCell(r, c).toDouble(&ok);
                if (!ok || std::abs(v - (address * 100 + c)) >= 0.5) return false;
            }
        }
        return true;
    }
    std::string ValuesShown() const {
        std::string text;
        for (int r = 0; r < BusView().ValuesTable->rowCount(); ++r) {
            for (int c = 0; c < BusPage::kValueColumns; ++c)
                text += ValueCell(r, c).toStdString() + ' ';
            text += '\n';
        }
        return text;
    }
    ScriptedFileDialogs dialogs;
};

TEST_F(BusWindow, EightModulesAreListedPolledInTurnOpenedAndExported) {
    // Eight modules of both catalogues, two at address 9, a silent one at 10.
    std::vector<std::string> line = {"--module", "1,firmware=134", "--module", "2,firmware=136"};
    for (int a = 3; a <= 8; ++a) line.insert(line.end(), {"--module", std::to_string(a)});
    line.insert(line.end(), {"--module", "9", "--module", "9", "--module", "10,silent"});
    Start(line);
    Sweep("1-12");
    EXPECT_TRUE(messages.calls.empty());

    ASSERT_EQ(BusView().BusTable->rowCount(), 8) << "no row for the doubled or the silent";
    for (int r = 0; r < 8; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(r, BusPage::kAddress), QString::number(r + 1));
        EXPECT_TRUE(Cell(r, BusPage::kIdentity).contains(QStringLiteral(" A%1 ").arg(r + 1)))
            << Cell(r, BusPage::kIdentity).toStdString();
        EXPECT_EQ(Cell(r, BusPage::kChannels), "8");
    }
    EXPECT_EQ(Cell(0, BusPage::kCatalogue), "旧目录");
    EXPECT_EQ(Cell(1, BusPage::kCatalogue), "新目录");
    const QString note = BusView().NoteLabel->text();
    EXPECT_TRUE(note.contains("地址9：应答CRC错误")) << note.toStdString();
    EXPECT_TRUE(note.contains("找到8台仪表")) << note.toStdString();
    EXPECT_TRUE(note.contains("分属两种参数目录")) << note.toStdString();
    EXPECT_EQ(form->Connection().ConnectionLabel->text().left(2), "总线");

    // All eight read in turn, each row's values from its own address.
    ASSERT_EQ(form->Session().PollSettings.Targets.size(), 8u);
    EXPECT_TRUE(PumpUntil([&] { return ValuesTellTheirAddress(); }, 10000)) << ValuesShown();
    EXPECT_EQ(BusView().ValuesTable->rowCount(), 8);
    EXPECT_TRUE(PumpUntil([&] { return Cell(0, BusPage::kP50) != ""; }, 5000));
    EXPECT_GT(Cell(0, BusPage::kAnswers).toInt(), 0);
    EXPECT_EQ(Cell(0, BusPage::kTimeouts), "0");

    // A module falls silent: its row says so, the others go on.
    ASSERT_TRUE(sim.Command("silent 5"));
    EXPECT_TRUE(PumpUntil([&] { return Cell(4, BusPage::kState).startsWith("无应答"); }, 10000))
        << Cell(4, BusPage::kState).toStdString();
    EXPECT_EQ(Cell(3, BusPage::kState), "在线");
    ASSERT_TRUE(sim.Command("back 5"));
    EXPECT_TRUE(PumpUntil([&] { return Cell(4, BusPage::kState) == "在线"; }, 10000));

    // Unticked, a module is no longer read.
    BusView().BusTable->item(7, BusPage::kAddress)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(form->Session().PollSettings.Targets.size(), 7u);
    EXPECT_EQ(BusView().ValuesTable->rowCount(), 7);

    // Opened, module 3 is the one in view and polled alone.
    Bus().OpenModule(2);
    EXPECT_EQ(form->Session().Module().slave, 3);
    EXPECT_EQ(form->Session().InView().catalogue.groupCount,
              form->Session().Found()[2].catalogue.groupCount);
    ASSERT_EQ(form->Session().PollSettings.Targets.size(), 1u);
    EXPECT_EQ(form->Session().PollSettings.Targets[0].slave, 3);
    EXPECT_FALSE(Bus().BackToBusBtn->isHidden());
    EXPECT_TRUE(form->Pages().SetPasswordBtn->isEnabled());
    EXPECT_TRUE(
        PumpUntil([&] { return std::abs(MeasurementCell(1, 1).toDouble() - 301) < 0.5; }, 5000))
        << MeasurementCell(1, 1).toStdString();
    EXPECT_TRUE(form->Connection().ConnectionLabel->text().contains("A3"));

    // Back to the bus: the ticked seven again.
    Bus().BackToBusBtn->click();
    EXPECT_TRUE(Bus().BackToBusBtn->isHidden());
    EXPECT_EQ(form->Session().PollSettings.Targets.size(), 7u);
    EXPECT_TRUE(PumpUntil([&] { return ValuesTellTheirAddress(); }, 10000));
    // The live values beside the pages stay those of the module in view
    // while the others are read in turn.
    for (int i = 0; i < 20; ++i) {
        Pump(50);
        EXPECT_LT(std::abs(MeasurementCell(1, 1).toDouble() - 301), 0.5)
            << MeasurementCell(1, 1).toStdString();
    }

    dialogs.answer = QString::fromStdString(dir.File("bus.csv"));
    BusView().ExportBtn->click();
    QFile csv(dialogs.answer);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(csv.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 9);
    EXPECT_EQ(rows[0], "address,identity,firmware,catalogue,channels");
    EXPECT_TRUE(rows[1].startsWith("1,KVT742-134 A1 ")) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].endsWith(",134,older,8")) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].endsWith(",136,newer,8")) << rows[2].toStdString();
}

// Behind a gateway, RTU over TCP or Modbus TCP (the unit id is the address),
// the sweep finds the line's modules and nothing at an empty address, and
// the round gives each row only its own address's values.
TEST_F(BusWindow, BehindEitherGatewayTheModulesAreFoundAndEachRowHasItsOwnValues) {
    for (const LinkKind kind : {LinkKind::RtuTcp, LinkKind::ModbusTcp}) {
        SCOPED_TRACE(int(kind));
        std::vector<std::string> line = {"--tcp",    "0", "--module", "1",
                                         "--module", "2", "--module", "4"};
        if (kind == LinkKind::ModbusTcp) line.push_back("--modbus-tcp");
        Start(line);
        ChooseGateway(kind, QStringLiteral("127.0.0.1"), sim.TcpPort());
        Sweep("1-5");
        for (const Message& m : messages.calls) ADD_FAILURE() << m.text.toStdString();
        ASSERT_EQ(BusView().BusTable->rowCount(), 3);
        for (int r = 0; r < 3; ++r)
            EXPECT_TRUE(Cell(r, BusPage::kIdentity)
                            .contains(QStringLiteral(" A%1 ").arg(Cell(r, BusPage::kAddress))))
                << Cell(r, BusPage::kIdentity).toStdString();
        EXPECT_TRUE(PumpUntil([&] { return ValuesTellTheirAddress(); }, 10000)) << ValuesShown();
        EXPECT_EQ(BusView().ValuesTable->rowCount(), 3);
        // After the sweep only the modules found are asked.
        const size_t mark = RecordSize();
        Pump(300);
        std::set<int> polled;
        for (size_t i = mark; i < sim.ReadRecord().size(); ++i)
            polled.insert(sim.ReadRecord()[i].addr);
        EXPECT_EQ(polled, (std::set<int>{1, 2, 4}));
        form->close();
        form.reset();
        sim.Stop();
    }
}

// The gateway goes away and comes back: the rows say no answer meanwhile
// (never online without values), and the modules' values come again, each
// from its own address, once the connection is made again.
TEST_F(BusWindow, BehindAGatewayThatGoesAwayAndComesBackTheValuesComeAgain) {
    Start({"--tcp", "0", "--module", "1", "--module", "2", "--module", "4"});
    const int port = sim.TcpPort();
    ChooseGateway(LinkKind::RtuTcp, QStringLiteral("127.0.0.1"), port);
    Sweep("1-4");
    ASSERT_EQ(BusView().BusTable->rowCount(), 3);
    ASSERT_TRUE(PumpUntil([&] { return ValuesTellTheirAddress(); }, 10000)) << ValuesShown();

    ASSERT_TRUE(sim.Stop());
    auto allSilent = [&] {
        for (int r = 0; r < 3; ++r)
            if (!Cell(r, BusPage::kState).startsWith(QStringLiteral("无应答"))) return false;
        return true;
    };
    EXPECT_TRUE(PumpUntil(allSilent, 10000)) << Cell(0, BusPage::kState).toStdString() << " / "
                                             << Cell(2, BusPage::kState).toStdString();

    std::string error;
    ASSERT_TRUE(sim.Start(
        {"--tcp", std::to_string(port), "--module", "1", "--module", "2", "--module", "4"}, &error))
        << error;
    auto allBack = [&] {
        for (int r = 0; r < 3; ++r)
            if (Cell(r, BusPage::kState) != QStringLiteral("在线")) return false;
        return ValuesTellTheirAddress();
    };
    EXPECT_TRUE(PumpUntil(allBack, 20000)) << Cell(0, BusPage::kState).toStdString() << "\n"
                                           << ValuesShown();
    // Each module's identity was read again before its values.
    const std::vector<RecordedRequest> asked = sim.ReadRecord();
    for (int address : {1, 2, 4}) {
        const auto first = std::find_if(asked.begin(), asked.end(), [&](const RecordedRequest& r) {
            return r.addr == address;
        });
        ASSERT_NE(first, asked.end()) << address;
        EXPECT_EQ(first->fn, 103) << address;
    }
}

TEST_F(BusWindow, ACancelledSweepKeepsWhatItFoundAndEndsAtOnce) {
    Start({"--module", "1", "--module", "2"});
    Bus().BusAddressEdit->setText("");
    Bus().ScanBusBtn->click();
    ASSERT_TRUE(form->Busy());
    EXPECT_FALSE(Bus().ScanBusBtn->isEnabled());
    ASSERT_TRUE(PumpUntil([&] { return BusView().BusTable->rowCount() == 2; }, 20000));
    QElapsedTimer cancel;
    cancel.start();
    form->Runner()->Cancel();
    ASSERT_TRUE(form->WaitIdle(5000));
    // A probe's window at 19200 is some 12 ms: far less than the rest of the
    // 247 addresses, however loaded the machine.
    EXPECT_LT(cancel.elapsed(), 1000);
    Pump(50);
    EXPECT_EQ(BusView().BusTable->rowCount(), 2);
    EXPECT_TRUE(BusView().NoteLabel->text().startsWith("搜索已取消"))
        << BusView().NoteLabel->text().toStdString();
    const auto record = sim.ReadRecord();
    ASSERT_FALSE(record.empty());
    std::set<int> asked;
    for (const RecordedRequest& r : record) asked.insert(r.addr);
    EXPECT_LT(asked.size(), 200u) << "the sweep went on after the cancel";
    EXPECT_EQ(form->Session().PollSettings.Targets.size(), 2u);
}

// Another master polling the line (a PLC left connected) is heard before
// the sweep's first request: the user is asked, "No" sends nothing, "Yes"
// sweeps.
TEST_F(BusWindow, AnotherMasterOnTheLineIsAskedAboutBeforeTheSweep) {
    QStringList asked;
    int answer = QMessageBox::No;
    options.runDialog = [&](QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) asked << box->text();
        return answer;
    };
    Start({"--module", "1", "--module", "2", "--foreign-master", "20"});
    Sweep("1-4");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("另一个主站")) << asked[0].toStdString();
    EXPECT_EQ(BusView().BusTable->rowCount(), 0);
    EXPECT_TRUE(form->Session().Found().empty());
    // The other master polls modules 1 and 2: a request to 3 or 4 is ours.
    const auto ours = [&] {
        std::set<int> addresses;
        for (const RecordedRequest& r : sim.ReadRecord())
            if (r.addr == 3 || r.addr == 4) addresses.insert(r.addr);
        return addresses.size();
    };
    EXPECT_EQ(ours(), 0u);

    // Asked again, "Yes": the sweep goes out (its replies may collide with
    // the other master's, which is why the user was asked).
    answer = QMessageBox::Yes;
    Sweep("1-4");
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(ours(), 2u);
}

TEST_F(BusWindow, AWrongAddressListIsRefusedBeforeAnythingIsSent) {
    Start({"--module", "1"});
    for (const char* list : {"0-5", "1-300", "3,3", "1-x", "8-2"}) {
        SCOPED_TRACE(list);
        messages.calls.clear();
        Bus().BusAddressEdit->setText(list);
        Bus().ScanBusBtn->click();
        EXPECT_FALSE(form->Busy());
        ASSERT_EQ(messages.calls.size(), 1u);
        EXPECT_TRUE(messages.calls[0].text.contains("有误"))
            << messages.calls[0].text.toStdString();
    }
    EXPECT_TRUE(sim.ReadRecord().empty());
    EXPECT_EQ(BusView().BusTable->rowCount(), 0);
}

}  // namespace
}  // namespace tarvo::test
