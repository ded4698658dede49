// What the window says about "the module" and "the line" is the module that
// answers now, on the line it was connected on: after a port came back with
// another module, and after the settings page was edited since connecting.
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "connect_fixture.h"
#include "ui/measurement/RecordingPanel.h"
#include "ui/toolkit/ParamGrid.h"

namespace tarvo::test {
namespace {

// This access code goes to Unlock and is later seen as the value of the key write, function 102 at
// register 0.
constexpr int32_t kLevel4 = 4004;

class ConnectedModule : public ConnectedWindow {
  protected:
    // The scripted dialogs must be in options before Start creates the window, which is why this
    // runs in SetUp.
    void SetUp() override {
        ConnectedWindow::SetUp();
        options.fileDialogs = &files;
    }

    // Messages are cleared after unlocking so that each test counts only what its own steps
    // produce.
    void StartUnlocked(const std::vector<std::string>& simArguments) {
        Start(simArguments);
        ASSERT_TRUE(Connect());
        Unlock(kLevel4);
        ASSERT_TRUE(form->Config().SaveConfigBtn->isEnabled());
        messages.calls.clear();
    }

    // The save dialog answers with the path. If the file cannot be read, the failure is recorded
    // and an empty object is returned.
    QJsonObject Save(const std::string& name) {
        const QString path = QString::fromStdString(dir.File(name));
        files.answer = path;
        form->Config().SaveConfigBtn->click();
        EXPECT_TRUE(form->WaitIdle());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QString ConnectionText() const { return form->Connection().ConnectionLabel->text(); }

    ScriptedFileDialogs files;
};

TEST_F(ConnectedModule, APortBackWithAnotherModuleIsTheModuleOfFilesAndRestores) {
    StartUnlocked({});
    const QJsonObject before = Save("before.tarvo.json")["module"].toObject();
    ASSERT_EQ(before["firmware"].toInt(), 136);

    ASSERT_TRUE(sim.Stop());
    // Stopping the simulator must show "端口已断开". The restarted simulator, now firmware 134 with 6
    // channels, is picked up by the window itself within 15 s.
    ASSERT_TRUE(PumpUntil([&] { return ConnectionText() == QStringLiteral("端口已断开"); }, 5000));
    std::string error;
    ASSERT_TRUE(sim.Start({"--firmware", "134", "--channels", "6"}, &error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return ConnectionText().startsWith("KVT742-134"); }, 15000));
    EXPECT_TRUE(form->WaitIdle());  // the code asked again, the first page read
    ASSERT_GT(form->Pages().PageControl1->count(), 0);
    messages.calls.clear();

    EXPECT_EQ(form->Session().Module().firmware, 134);
    EXPECT_TRUE(
        QString::fromLatin1(reinterpret_cast<const char*>(form->Session().Module().identity.data()))
            .startsWith("KVT742-134"));
    const QJsonObject after = Save("after.tarvo.json")["module"].toObject();
    EXPECT_EQ(after["firmware"].toInt(), 134);
    EXPECT_TRUE(after["identity"].toString().startsWith("KVT742-134"));
    EXPECT_EQ(after["channels"].toInt(), 6);

    // The older catalogue's module is not given the newer catalogue's file.
    messages.calls.clear();
    // A file saved from the 136 module is refused on the 134 module, with a message naming the
    // parameter table and nothing sent after the mark.
    files.openAnswer = {QString::fromStdString(dir.File("before.tarvo.json"))};
    const size_t mark = RecordSize();
    form->Config().RestoreConfigBtn->click();
    EXPECT_TRUE(form->WaitIdle());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].kind, Message::Error);
    EXPECT_TRUE(messages.calls[0].text.contains(QStringLiteral("参数表")))
        << messages.calls[0].text.toStdString();
    EXPECT_TRUE(Foreground(mark).empty());
}

TEST_F(ConnectedModule, FilesAndRecordingsNameTheLineConnectedNotTheSettingsEditedSince) {
    StartUnlocked({});
    // Edited after connecting, not connected again.
    form->Connection().bpsSel->setCurrentIndex(4);  // 115200
    form->Connection().Parity->setCurrentIndex(0);  // 无校验
    form->Connection().Stop->setText(QStringLiteral("2"));

    // The saved line stays at 19200, even parity and one stop bit despite the edits, because it
    // describes the line that was connected.
    const QJsonObject line = Save("line.tarvo.json")["line"].toObject();
    EXPECT_EQ(line["baudRate"].toInt(), 19200);
    EXPECT_EQ(line["parity"].toString(), QStringLiteral("E"));
    EXPECT_EQ(line["stopBits"].toInt(), 1);
    EXPECT_EQ(line["port"].toString(), QStringLiteral("COM%1").arg(SimulatorProcess::kPortNumber));

    files.answer = QString::fromStdString(dir.File("run.csv"));
    // The first click starts recording and the second stops it, after at least one row has been
    // recorded.
    form->Measurement().Recording->RecordBtn->click();
    ASSERT_TRUE(
        PumpUntil([&] { return form->Measurement().Recording->Recorder().Rows() > 0; }, 5000));
    form->Measurement().Recording->RecordBtn->click();
    const QString csv = QString::fromStdString(ReadText(dir.File("run.csv")));
    EXPECT_TRUE(csv.contains(QStringLiteral("通讯速率bps,19200"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("校验方式,偶校验"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("停止位,1"))) << csv.toStdString();
}

TEST_F(ConnectedModule, OpeningThePortAgainForTheSameModuleKeepsItUnlocked) {
    StartUnlocked({});
    const QStringList pages = PageNames();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(PageNames(), pages);
    EXPECT_TRUE(form->Config().SaveConfigBtn->isEnabled());
    EXPECT_TRUE(form->Maintenance().DuplicateBtn->isEnabled());
    // Pressing again for the same module keeps the pages and the unlocked buttons, and the
    // password dialog ran only once.
    EXPECT_EQ(dialogRuns, 1);

    // Another page reads its rows with the code given before.
    const size_t mark = RecordSize();
    ParamGrid* grid = ShowPage(QStringLiteral("输入2"));
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->rowCount(), 1);
    bool keyWritten = false;
    for (const RecordedRequest& r : Foreground(mark))
        keyWritten = keyWritten || (r.fn == 102 && r.start == 0 && r.value == kLevel4);
    EXPECT_TRUE(keyWritten);
    files.answer = QString::fromStdString(dir.File("again.tarvo.json"));
    form->Config().SaveConfigBtn->click();
    EXPECT_TRUE(form->WaitIdle());
    ASSERT_EQ(messages.calls.size(), 1u);
    EXPECT_EQ(messages.calls[0].kind, Message::Information) << messages.calls[0].text.toStdString();
}

}  // namespace
}  // namespace tarvo::test
