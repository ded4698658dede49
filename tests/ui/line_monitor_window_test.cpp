// "监听总线" in the window: the master lets go of the port, the monitor opens
// modal over the window on the settings page's line, hears a replayed line
// of the project's own through a pty and shows its exchanges decoded and
// its figures per slave; nothing comes back at the far end; "返回主站工作"
// gives the window back. With TARVO_SCREENSHOT_DIR set (under a display
// with a CJK font) it also saves the monitor in both languages, e.g. with
// TARVO_SCREENSHOT_DIR=docs/screenshots and QT_QPA_PLATFORM=xcb under
// xvfb-run -a -s "-screen 0 1366x768x24".
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>

#include "MainFormFixture.h"
#include "language/AppLanguage.h"
#include "modbus/PtyPair.h"
#include "module/LineMaster.h"
#include "monitor/LineFeeder.h"
#include "monitor/LineMonitor.h"
#include "monitor/MonitorRun.h"
#include "ui/commlog/TransactionModel.h"
#include "ui/commlog/TransactionView.h"
#include "ui/linemonitor/LineMonitorForm.h"
#include "ui/linemonitor/SlaveFiguresTable.h"

namespace tarvo::test {
namespace {

// COM33 of the fixture's port list goes to the pty through the port folder.
constexpr int kPort = 33;

class LineMonitorWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        ASSERT_TRUE(pty.Ok());
        scope = std::make_unique<PortLinkScope>(kPort, pty.SlavePath());
    }
    void TearDown() override {
        MainFormFixture::TearDown();
        scope.reset();
        ApplyLanguage(Language::Chinese);
    }

    // The settings page at COM33 19200 8E1, "监听总线" pressed.
    TLineMonitorForm& OpenMonitor() {
        TMainForm& f = Show();
        f.Connection().nrDeviceBox1->SetPortNumber(kPort);
        f.LineMonitor().MonitorBtnClick();
        TLineMonitorForm* form = f.LineMonitor().MonitorForm;
        EXPECT_NE(form, nullptr);
        return *form;
    }

    // Listens to `exchanges` of the replayed line and lets the form show them.
    void Hear(TLineMonitorForm& form, int exchanges, bool paced = false) {
        form.StartBtnClick();
        ASSERT_EQ(WaitSettled(form.Monitor(), 10000), MonitorState::Listening);
        const ReplayLine replay = MakeReplayLine({3, exchanges});
        LineFormat format;
        feeder = std::make_unique<LineFeeder>(pty.MasterFd(), LineSerialSettings(format, ""), true);
        FeedOptions quick;
        quick.maxGapMicros = 2000;
        quick.paced = paced;
        feeder->Stream(replay, quick);
        const long sent = static_cast<long>(LineBytes(replay).size());
        ASSERT_TRUE(WaitFor(
            [&] {
                QCoreApplication::processEvents();
                return form.Monitor().Status().counts.bytes >= sent;
            },
            20000));
        for (int i = 0; i < 10; ++i) {
            QThread::msleep(TLineMonitorForm::kRefreshMs / 4);
            QCoreApplication::processEvents();
        }
        form.Refresh();
    }

    PtyPair pty;
    std::unique_ptr<PortLinkScope> scope;
    std::unique_ptr<LineFeeder> feeder;
};

TEST_F(LineMonitorWindow, ListensModallyWithoutSendingAndGivesTheWindowBack) {
    TLineMonitorForm& form = OpenMonitor();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &form);
    EXPECT_FALSE(this->form->Session().Comm1->Active());
    EXPECT_EQ(form.LineLabel->text(), "COM33 19200 8E1");
    Hear(form, 300);

    const TransactionModel& model = *form.Transactions->Model();
    EXPECT_GT(model.rowCount(), 300);
    // A module's parameter read, named from its identity heard on the line.
    bool named = false;
    for (int row = 0; row < model.rowCount() && !named; ++row) {
        const TransactionRecord& r = model.RecordAt(row);
        named = r.slave == 1 && r.function == 103 && r.start == 16366 &&
                model.data(model.index(row, TransactionModel::Registers), Qt::DisplayRole)
                    .toString()
                    .contains("CHANS");
    }
    EXPECT_TRUE(named);
    EXPECT_EQ(form.Figures->rowCount(), 5);
    EXPECT_EQ(form.Figures->item(0, SlaveFiguresTable::Module)->text(), "KVT742-8AI-136");
    EXPECT_FALSE(form.Figures->item(0, SlaveFiguresTable::Poll)->text().isEmpty());
    EXPECT_TRUE(form.StateLabel->text().contains("19200 8E1"));

    form.BackBtnClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Monitor().Running());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(feeder->BytesBack(), 0);
}

TEST_F(LineMonitorWindow, EscapeIsTheWayBackTooAndEndsListening) {
    TLineMonitorForm& form = OpenMonitor();
    int back = 0;
    QObject::connect(&form, &TLineMonitorForm::BackToMasterWork, [&] { ++back; });
    form.StartBtnClick();
    ASSERT_EQ(WaitSettled(form.Monitor(), 10000), MonitorState::Listening);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Monitor().Running());
    EXPECT_EQ(back, 1);
}

TEST_F(LineMonitorWindow, Screenshots) {
    const QString folder = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "TARVO_SCREENSHOT_DIR not set";
    TLineMonitorForm& form = OpenMonitor();
    form.resize(1340, 720);
    Hear(form, 160, true);
    form.Transactions->Table->selectRow(form.Transactions->Model()->rowCount() - 4);
    auto settle = [&] {
        for (int i = 0; i < 10; ++i) {
            form.Refresh();
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
    };
    settle();
    ASSERT_TRUE(form.grab().save(QDir(folder).filePath("line-monitor.png")));
    ASSERT_TRUE(ApplyLanguage(Language::English));
    settle();
    ASSERT_TRUE(form.grab().save(QDir(folder).filePath("line-monitor-en.png")));
    // The converter pulled out.
    pty.CloseMaster();
    ASSERT_TRUE(
        WaitFor([&] { return form.Monitor().Status().state == MonitorState::PortLost; }, 5000));
    settle();
    EXPECT_TRUE(form.StateLabel->text().contains("COM33"));
    ASSERT_TRUE(form.grab().save(QDir(folder).filePath("line-monitor-lost-en.png")));
    form.BackBtnClick();
}

TEST_F(LineMonitorWindow, SearchScreenshot) {
    const QString folder = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "TARVO_SCREENSHOT_DIR not set";
    TLineMonitorForm& form = OpenMonitor();
    form.resize(1340, 720);
    form.FindLineChk->setChecked(true);
    form.StartBtnClick();
    // A silent line: the search goes on through the rates and parities.
    for (int i = 0; i < 60; ++i) {
        QThread::msleep(25);
        form.Refresh();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(form.Monitor().Status().state, MonitorState::Searching);
    ASSERT_TRUE(form.grab().save(QDir(folder).filePath("line-monitor-searching.png")));
    form.BackBtnClick();
}

}  // namespace
}  // namespace tarvo::test
