// The window in English and the switch of language at run time: connecting,
// unlocking, a page read and a row written with the English texts, and a
// switch while polling that keeps the connection, the pages and their values
// (the simulator's record shows no request but the polling's).
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "connect_fixture.h"
#include "language/AppLanguage.h"
#include "paramdb/ParamDb.h"
#include "ui/UiLanguage.h"
#include "ui/measurement/GraphForm.h"
#include "ui/measurement/MeasurementController.h"
#include "ui/measurement/RecordingPanel.h"
#include "ui/pages/PagesController.h"
#include "ui/toolkit/ParamGrid.h"

namespace tarvo::test {
namespace {

constexpr int kWrite = 102;
// 输入1: 516 零点修正--IA, 518 输入信号类型--IT (option 23 电阻).
constexpr int kZeroRegister = 1032;
constexpr int kTypeRegister = 1036;

class LanguageSwitch : public ConnectedWindow {
  protected:
    void TearDown() override {
        ConnectedWindow::TearDown();
        SwitchLanguage(Language::Chinese);
    }
    void Choose(Language language) {
        QComboBox* box = form->LanguageSetting().LanguageBox;
        box->setCurrentIndex(box->findData(QLatin1String(LanguageCode(language))));
        Pump(50);  // the windows are told by a posted event
    }
    QString Cell(ParamGrid* grid, int reg, int col) const {
        const int row = RowOfRegister(*grid, reg);
        return row > 0 ? grid->CellText(col, row) : QString();
    }
};

TEST_F(LanguageSwitch, SwitchingWhilePollingKeepsThePortThePagesAndTheirValues) {
    Start({"--set", "518=23", "--set", "516=1.5"});
    ASSERT_TRUE(Connect());
    Unlock(AccessCode(0, 3));
    ParamGrid* grid = ShowPage(QStringLiteral("输入1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Cell(grid, kTypeRegister, 2), QStringLiteral("电阻"));
    const QString zero = Cell(grid, kZeroRegister, 2);
    const ISerialPort* port = form->Comm1.get();
    const size_t mark = RecordSize();

    Choose(Language::English);
    EXPECT_EQ(CurrentLanguage(), Language::English);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("TARVO-MAX Test Software V1.0"));
    EXPECT_EQ(form->PageControl0->tabText(0), QStringLiteral("Parameters"));
    EXPECT_EQ(form->Pages().SetPasswordBtn->text(),
              QStringLiteral("Enter code and read parameters"));
    EXPECT_TRUE(PageNames().contains(QStringLiteral("Input 1")))
        << PageNames().join(',').toStdString();
    EXPECT_EQ(grid->CellText(0, 0), QStringLiteral("Parameter"));
    EXPECT_EQ(Cell(grid, kZeroRegister, 0), QStringLiteral("Zero offset--IA"));
    EXPECT_EQ(Cell(grid, kTypeRegister, 2), QStringLiteral("Resistance"));
    EXPECT_EQ(Cell(grid, kZeroRegister, 2), zero);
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
    EXPECT_EQ(form->Pages().SetPasswordBtn->text(), QStringLiteral("输入密码并读取参数"));
    EXPECT_TRUE(Foreground(mark).empty());
}

TEST_F(LanguageSwitch, TheChoiceIsSavedAndAnEnglishWindowWritesAnOptionByItsEnglishText) {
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

    ASSERT_TRUE(form->SaveSettings());
    QFile ini(QString::fromStdString(options.settingsPath));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Language=en"));
}

TEST_F(LanguageSwitch, ARecordingAndTheTrendGoOnThroughTheSwitchWithTheirTextsInEnglish) {
    ScriptedFileDialogs dialogs;
    dialogs.answer = QString::fromStdString(dir.File("run.csv"));
    options.fileDialogs = &dialogs;
    Start({});
    MainFormWindows windows = form->Windows();
    windows.GraphFrm = new TGraphFrm(form.get(), &messages, &dialogs);
    form->SetWindows(windows);
    ASSERT_TRUE(Connect());
    MeasurementController& live = form->Measurement();
    RecordingPanel& panel = *live.Recording;
    panel.RecordBtn->click();
    ASSERT_TRUE(panel.Recorder().Recording());
    ASSERT_TRUE(PumpUntil([&] { return live.GraphFrm->PointCount() > 0; }, 5000));

    Choose(Language::English);
    EXPECT_EQ(panel.RecordBtn->text(), QStringLiteral("Stop recording"));
    EXPECT_TRUE(panel.RecordLabel->text().startsWith(QStringLiteral("Recording: run.csv")))
        << panel.RecordLabel->text().toStdString();
    EXPECT_EQ(live.MeasurementGrid->item(0, 0)->text(), QStringLiteral("Channel"));
    EXPECT_EQ(live.MeasurementGrid->item(0, 1)->text(), QStringLiteral("Value"));
    EXPECT_EQ(live.MeasurementGrid->item(1, 0)->text(), QStringLiteral("Channel 1"));
    EXPECT_EQ(live.GraphBtn->text(), QStringLiteral("Show trend"));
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
    EXPECT_EQ(english.find("\xEF\xBB\xBFModule,"), 0u) << english;
    EXPECT_NE(english.find("\r\nTime,Elapsed s,Channel 1,"), std::string::npos) << english;
    dialogs.answer = QString::fromStdString(dir.File("run.csv"));
    panel.RecordBtn->click();  // recording again

    Choose(Language::Chinese);
    EXPECT_EQ(panel.RecordBtn->text(), QStringLiteral("停止记录"));
    EXPECT_TRUE(panel.RecordLabel->text().startsWith(QStringLiteral("记录中：run.csv")));
    EXPECT_EQ(live.MeasurementGrid->item(0, 0)->text(), QStringLiteral("测量通道"));
    EXPECT_EQ(live.MeasurementGrid->item(1, 0)->text(), QStringLiteral("通道1"));
    panel.RecordBtn->click();
    EXPECT_EQ(panel.RecordBtn->text(), QStringLiteral("开始记录"));
    EXPECT_TRUE(messages.calls.empty());
}

}  // namespace
}  // namespace tarvo::test
