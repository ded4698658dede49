// Start-up state of the main window and its settings file.
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <cerrno>
#include <cstring>

#include "MainFormFixture.h"
#include "modbus/ModbusMaster.h"
#include "ui/commlog/CommInfoForm.h"
#include "ui/connection/ConnectionController.h"
#include "ui/toolkit/CrossEdit.h"
#include "ui/toolkit/LogView.h"
#include "ui/toolkit/ToggleSwitch.h"

namespace tarvo {
namespace {

using test::Message;
using test::ReadText;
using test::WriteText;

const QString kWarning = QStringLiteral("请以管理员方式运行此软件，否则无法保存设置！");

class MainFormSettings : public test::MainFormFixture {};

// Showing the form with no settings file must raise no message at all. The checks pin the designed
// defaults: eight rates with 19200 chosen, even parity, slave address 1, a 1000 ms timeout and
// port 1. The log window is checked but hidden and empty, the first tab is Setup, and no parameter
// pages exist yet.
TEST_F(MainFormSettings, WithoutASettingsFileTheDesignedDefaultsShow) {
    TMainForm& f = Show();
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("TARVO-MAX测试软件 V1.0"));
    ASSERT_EQ(f.Connection().bpsSel->count(), 8);
    QStringList rates;
    for (int i = 0; i < f.Connection().bpsSel->count(); ++i)
        rates << f.Connection().bpsSel->itemText(i);
    EXPECT_EQ(rates.join(','), "9600,19200,38400,57600,115200,230400,336000,500000");
    EXPECT_EQ(f.Connection().bpsSel->currentText(), "19200");
    EXPECT_EQ(f.Connection().Parity->currentText(), QStringLiteral("偶校验"));
    EXPECT_EQ(f.Connection().Stop->text(), "1");
    EXPECT_EQ(f.Connection().Addr->Value(), 1);
    EXPECT_EQ(f.Connection().TimeOut->Value(), 1000);
    EXPECT_EQ(f.Connection().CommDelayBeforeSendEdit->Value(), 1);
    EXPECT_EQ(f.Connection().CommRetryTimesEdit->Value(), 5);
    EXPECT_EQ(f.Measurement().GraphEdit->Value(), 1);
    EXPECT_FALSE(f.Connection().QLINKFChkBox->isChecked());
    EXPECT_TRUE(f.CommLog().ShowCommInfoChk->isChecked());
    EXPECT_EQ(f.Connection().nrDeviceBox1->PortNumber(), 1);
    EXPECT_EQ(f.Connection().nrDeviceBox1->currentText(), "COM1 (/dev/ttyS0)");
    EXPECT_FALSE(f.Pages().SetPasswordBtn->isEnabled());
    EXPECT_FALSE(f.Maintenance().DuplicateBtn->isEnabled());
    EXPECT_TRUE(f.Connection()._OpenCommBtn->isEnabled());
    EXPECT_EQ(f.PageControl0->currentWidget(), f.Connection().Setup);
    EXPECT_EQ(f.Pages().PageControl1->count(), 0);
    EXPECT_FALSE(f.CommLog().CommInfoFrm->isVisible());
    EXPECT_EQ(f.CommLog().CommInfoFrm->RichEdit1->LineCount(), 0);
    EXPECT_FALSE(f.Connection().Memo2->isEnabled());
    // Memo2 is checked only for being disabled and for holding text that splits into nine lines,
    // not for its wording.
    EXPECT_EQ(f.Connection().Memo2->toPlainText().split('\n').size(), 9);
    EXPECT_FALSE(f.Master->Aborted());
}

// The fourteen rows are a header, eight channels, two cold-junction rows for CH1 and CH8, and
// three blank rows. Column 1 of the header row carries the value heading.
TEST_F(MainFormSettings, TheGridShowsFourteenRowsForEightChannels) {
    Show();
    ASSERT_EQ(form->Measurement().MeasurementGrid->rowCount(), 14);
    const char* expected[] = {"测量通道", "通道1", "通道2",   "通道3",   "通道4", "通道5", "通道6",
                              "通道7",    "通道8", "冷端CH1", "冷端CH8", "",      "",      ""};
    // The row index is streamed into each failure so a mismatch names the row.
    for (int r = 0; r < 14; ++r) EXPECT_EQ(Cell(r, 0), QString::fromUtf8(expected[r])) << r;
    EXPECT_EQ(Cell(0, 1), QStringLiteral("测量值"));
}

// Closing writes one section named -1. Its first nine keys come in a fixed order, the ninth being
// LinkKindSel. The three gateway keys follow at their defaults and Language comes last. Rate index
// 4 is 115200, and Parity.ItemIndex=1 is the default even parity. The port number set through
// SetPortNumber (33) is written as it stands. Close also aborts the master and raises no message.
TEST_F(MainFormSettings, ClosingWritesSectionMinusOneWithTheNineKeysInOrderThenTheGateways) {
    TMainForm& f = Show();
    f.Connection().bpsSel->setCurrentIndex(4);
    f.Connection().Addr->setText("17");
    f.Connection().QLINKFChkBox->setChecked(true);
    f.Connection().nrDeviceBox1->SetPortNumber(33);
    f.close();
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_TRUE(f.Master->Aborted());
    EXPECT_EQ(ReadText(SettingsPath()),
              "[-1]\n"
              "bpsSel.ItemIndex=4\n"
              "Stop.Text=1\n"
              "Parity.ItemIndex=1\n"
              "Addr.Value=17\n"
              "TimeOut.Value=1000\n"
              "QLINKFChkBox.Checked=True\n"
              "ShowCommInfoChk.Checked=True\n"
              "Comm1.ComPortNo=33\n"
              "LinkKindSel.ItemIndex=0\n"
              "GatewayHostEdit.Text=\n"
              "GatewayPortEdit.Value=502\n"
              "GatewayRateSel.ItemIndex=1\n"
              "Language=zh\n");
}

// A stored LinkKindSel of 1 chooses RtuTcp. The gateway rate list is separate from the serial one:
// gateway index 0 shows 9600, while serial index 4 still shows 115200. The gateway rows are
// visible to Setup and the serial rows are hidden.
TEST_F(MainFormSettings, AStoredGatewayIsChosenWithItsRowsAndTheSerialRowsHidden) {
    WriteText(SettingsPath(),
              "[-1]\nbpsSel.ItemIndex=4\nComm1.ComPortNo=5\nLinkKindSel.ItemIndex=1\n"
              "GatewayHostEdit.Text=gw-7.plant.example\nGatewayPortEdit.Value=4001\n"
              "GatewayRateSel.ItemIndex=0\n");
    TMainForm& f = Show();
    EXPECT_TRUE(messages.calls.empty());
    ConnectionController& c = f.Connection();
    EXPECT_EQ(c.ChosenLink(), LinkKind::RtuTcp);
    EXPECT_EQ(c.GatewayHostEdit->text(), "gw-7.plant.example");
    EXPECT_EQ(c.GatewayPortEdit->Value(), 4001);
    EXPECT_EQ(c.GatewayRateSel->currentText(), "9600");
    // The serial keys keep their meaning beside the gateway's.
    EXPECT_EQ(c.bpsSel->currentText(), "115200");
    EXPECT_EQ(c.nrDeviceBox1->PortNumber(), 5);
    c.Setup->show();
    for (QWidget* w :
         {static_cast<QWidget*>(c.GatewayHostEdit), static_cast<QWidget*>(c.GatewayPortEdit),
          static_cast<QWidget*>(c.GatewayRateSel)})
        EXPECT_TRUE(w->isVisibleTo(c.Setup)) << w->objectName().toStdString();
    for (QWidget* w : {static_cast<QWidget*>(c.nrDeviceBox1), static_cast<QWidget*>(c.bpsSel),
                       static_cast<QWidget*>(c.Parity)})
        EXPECT_FALSE(w->isVisibleTo(c.Setup)) << w->objectName().toStdString();
    // Switching the link kind back swaps the rows at once, with no restart.
    c.LinkKindSel->setCurrentIndex(0);  // "串口"
    EXPECT_TRUE(c.bpsSel->isVisibleTo(c.Setup));
    EXPECT_FALSE(c.GatewayHostEdit->isVisibleTo(c.Setup));
}

// Rate index 6 selects 336000 and Parity index 0 selects no parity. ShowCommInfoChk=False leaves
// the box unchecked and the log window hidden.
TEST_F(MainFormSettings, StoredSettingsAreAppliedAndTheLogWindowStaysHidden) {
    WriteText(SettingsPath(),
              "[-1]\nbpsSel.ItemIndex=6\nStop.Text=2\nParity.ItemIndex=0\nAddr.Value=247\n"
              "TimeOut.Value=2500\nQLINKFChkBox.Checked=True\nShowCommInfoChk.Checked=False\n"
              "Comm1.ComPortNo=5\n");
    TMainForm& f = Show();
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_EQ(f.Connection().bpsSel->currentText(), "336000");
    EXPECT_EQ(f.Connection().Stop->text(), "2");
    EXPECT_EQ(f.Connection().Parity->currentText(), QStringLiteral("无校验"));
    EXPECT_EQ(f.Connection().Addr->Value(), 247);
    EXPECT_EQ(f.Connection().TimeOut->Value(), 2500);
    EXPECT_TRUE(f.Connection().QLINKFChkBox->isChecked());
    EXPECT_FALSE(f.CommLog().ShowCommInfoChk->isChecked());
    EXPECT_FALSE(f.CommLog().CommInfoFrm->isVisible());
    // A stored port that is absent now stays chosen.
    EXPECT_EQ(f.Connection().nrDeviceBox1->PortNumber(), 5);
    EXPECT_EQ(f.Connection().nrDeviceBox1->currentText(), QStringLiteral("COM5 (不存在)"));
}

// For the rate list, an index past either end (8, -1 or 99) falls back to 19200 with no message.
// Text that is not a number ("fast") also falls back, but it warns. In every case TimeOut is still
// read as 3000, so one bad key does not stop the rest of the section from loading.
TEST_F(MainFormSettings, ARateIndexThatSelectsNothingFallsBackTo19200) {
    struct Case {
        const char* stored;
        bool warned;
    } cases[] = {{"8", false}, {"-1", false}, {"99", false}, {"fast", true}};
    for (const auto& c : cases) {
        WriteText(SettingsPath(),
                  std::string("[-1]\nbpsSel.ItemIndex=") + c.stored + "\nTimeOut.Value=3000\n");
        messages.calls.clear();
        // reset destroys the previous form, so the next Show builds a new one that reads the
        // rewritten file.
        form.reset();
        TMainForm& f = Show();
        EXPECT_EQ(f.Connection().bpsSel->currentText(), "19200") << c.stored;
        EXPECT_EQ(f.Connection().TimeOut->Value(), 3000) << c.stored;
        const std::vector<Message> expected =
            c.warned ? std::vector<Message>{{Message::Warning, kWarning}} : std::vector<Message>{};
        EXPECT_EQ(messages.calls, expected) << c.stored;
    }
}

// Unlike the rate list, an out-of-range index in these three lists warns. Each case starts the
// form twice. The first start warns and shows the defaults, and closing writes the default's index
// (Parity -1 becomes 1). The second start then reads a valid file and is silent.
TEST_F(MainFormSettings, AStoredChoiceThatSelectsNothingKeepsTheDefaultWarnsAndIsNotWrittenBack) {
    struct Case {
        const char* key;
        const char* stored;
        const char* written;  // what closing writes: the default's index
    };
    const Case cases[] = {
        {"LinkKindSel.ItemIndex", "-1", "0"},   {"LinkKindSel.ItemIndex", "3", "0"},
        {"Parity.ItemIndex", "-1", "1"},        {"Parity.ItemIndex", "7", "1"},
        {"GatewayRateSel.ItemIndex", "8", "1"}, {"GatewayRateSel.ItemIndex", "-1", "1"},
    };
    const std::vector<Message> warning{{Message::Warning, kWarning}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        WriteText(SettingsPath(), std::string("[-1]\n") + c.key + "=" + c.stored + "\n");
        // The warning at the start, the defaults shown; at the next start
        // neither a warning nor a blank.
        for (bool first : {true, false}) {
            messages.calls.clear();
            form.reset();
            TMainForm& f = Show();
            EXPECT_EQ(messages.calls, first ? warning : std::vector<Message>{});
            EXPECT_EQ(f.Connection().LinkKindSel->currentText(), QStringLiteral("串口"));
            EXPECT_EQ(f.Connection().Parity->currentText(), QStringLiteral("偶校验"));
            EXPECT_EQ(f.Connection().GatewayRateSel->currentText(), QStringLiteral("19200"));
            f.close();
            // The key, the "=" and the trailing newline are matched together, so
            // "Parity.ItemIndex=1" cannot match a longer value such as "=10".
            EXPECT_NE(ReadText(SettingsPath()).find(std::string(c.key) + "=" + c.written + "\n"),
                      std::string::npos)
                << ReadText(SettingsPath());
        }
    }
    // Text typed over the parity selects nothing: a connection uses the
    // default, and so does the file.
    messages.calls.clear();
    form.reset();
    TMainForm& f = Show();
    // Edit text matching no item leaves nothing selected. Closing still writes index 1, and it
    // does so without a warning.
    f.Connection().Parity->setEditText(QStringLiteral("偶"));
    f.close();
    EXPECT_NE(ReadText(SettingsPath()).find("Parity.ItemIndex=1\n"), std::string::npos)
        << ReadText(SettingsPath());
    EXPECT_TRUE(messages.calls.empty());
}

// The same folder fails both the load and the save. Each one warns once, giving two messages in
// all, and the form still closes.
TEST_F(MainFormSettings, AnUnreadableFileWarnsAtShowAndAtCloseAndTheToolGoesOn) {
    // A folder in the file's place cannot be read or written, even by root.
    std::filesystem::create_directory(SettingsPath());
    TMainForm& f = Show();
    ASSERT_EQ(messages.calls, (std::vector<Message>{{Message::Warning, kWarning}}));
    EXPECT_EQ(f.Connection().bpsSel->currentText(), "19200");
    f.close();
    EXPECT_EQ(messages.calls.size(), 2u);
    EXPECT_EQ(messages.calls.back(), (Message{Message::Warning, kWarning}));
    EXPECT_FALSE(f.isVisible());
}

// A path under a regular file cannot exist, so loading the missing file is silent. SaveSettings
// returns false here. Messages are cleared after that call, so only the warning from close is
// checked.
TEST_F(MainFormSettings, AnUnwritableLocationWarnsOnlyWhenSaving) {
    WriteText(dir.File("plainfile"), "x");
    options.settingsPath = dir.File("plainfile/tarvo-max.ini");
    TMainForm& f = Show();
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_TRUE(f.SaveSettings() == false);
    messages.calls.clear();
    f.close();
    EXPECT_EQ(messages.calls, (std::vector<Message>{{Message::Warning, kWarning}}));
}

// Missing parent folders are made on save, and the written file holds the default port 1.
TEST_F(MainFormSettings, ASettingsFolderThatDoesNotExistYetIsCreated) {
    options.settingsPath = dir.File("config/tarvo-max/tarvo-max.ini");
    Show().close();
    EXPECT_TRUE(messages.calls.empty());
    EXPECT_NE(ReadText(options.settingsPath).find("Comm1.ComPortNo=1\n"), std::string::npos);
}

// The disk is filled after loading, so only the save can fail. The failed save warns, and the file
// keeps its old content byte for byte: neither the new Addr 9 nor a truncated file lands on disk.
// The test is skipped when the tmpfs cannot be mounted.
TEST_F(MainFormSettings, AFullDiskKeepsTheOldSettingsFileWholeAndWarns) {
    test::SmallDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    options.settingsPath = disk.Path() + "/tarvo-max.ini";
    const std::string old = "[-1]\nComm1.ComPortNo=33\nAddr.Value=7\n";
    WriteText(options.settingsPath, old);
    TMainForm& f = Show();
    ASSERT_TRUE(messages.calls.empty());
    disk.Fill();
    f.Connection().Addr->SetValue(9);
    f.close();
    EXPECT_EQ(messages.calls, (std::vector<Message>{{Message::Warning, kWarning}}));
    EXPECT_EQ(ReadText(options.settingsPath), old);
}

// A port that cannot be opened for the given reason.
class RefusingPort : public test::ClosedPort {
  public:
    explicit RefusingPort(std::string reason) : reason_(std::move(reason)) {}
    // Open always fails and hands back the given reason as the error text. Any serial settings
    // passed in are ignored.
    bool Open(const SerialSettings&, std::string* error) override {
        if (error) *error = reason_;
        return false;
    }

  private:
    std::string reason_;
};

// Each errno gives a strerror-based reason, for example "/dev/ttyUSB0: Permission denied". The
// window must show exactly one error whose text contains every listed part; for EACCES these
// include the dialout group and logging out and in again. The log must hold the reason unchanged.
TEST_F(MainFormSettings, APortThatCannotBeOpenedIsExplainedInChineseAndLoggedAsIs) {
    struct Case {
        int error;
        std::vector<QString> said;  // parts of the message
    };
    const Case cases[] = {
        {EACCES,
         {QStringLiteral("没有使用该串口的权限"), QStringLiteral("dialout"),
          QStringLiteral("注销并重新登录")}},
        {EBUSY, {QStringLiteral("此串口无法打开！可能是已经在其它软件中打开。")}},
        {ENOENT, {QStringLiteral("设备不存在")}},
    };
    for (const Case& c : cases) {
        const std::string reason = std::string("/dev/ttyUSB0: ") + std::strerror(c.error);
        SCOPED_TRACE(reason);
        // makePort is replaced before Show, and form.reset ends each case, so every case's form
        // opens its own RefusingPort.
        options.makePort = [reason] { return std::make_unique<RefusingPort>(reason); };
        messages.calls.clear();
        TMainForm& f = Show();
        f.Connection()._OpenCommBtn->click();
        ASSERT_TRUE(f.WaitIdle());  // the port is opened off the window's thread
        ASSERT_EQ(messages.calls.size(), 1u);
        EXPECT_EQ(messages.calls[0].kind, Message::Error);
        for (const QString& part : c.said)
            EXPECT_TRUE(messages.calls[0].text.contains(part))
                << messages.calls[0].text.toStdString();
        EXPECT_EQ(f.CommLog().CommInfoFrm->RichEdit1->toPlainText().toStdString(), reason);
        // SetPasswordBtn stays disabled because no port ever opened.
        EXPECT_FALSE(f.Pages().SetPasswordBtn->isEnabled());
        form.reset();
    }
}

// LogPortError adds exactly one line, in pure red.
TEST_F(MainFormSettings, APortErrorIsLoggedInRed) {
    TMainForm& f = Show();
    f.CommLog().LogPortError("/dev/ttyUSB0: Permission denied");
    ASSERT_EQ(f.CommLog().CommInfoFrm->RichEdit1->LineCount(), 1);
    EXPECT_EQ(f.CommLog().CommInfoFrm->RichEdit1->toPlainText(), "/dev/ttyUSB0: Permission denied");
    EXPECT_EQ(f.CommLog().CommInfoFrm->RichEdit1->LineColour(0), QColor(255, 0, 0));
}

}  // namespace
}  // namespace tarvo
