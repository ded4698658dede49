// Pictures of recording and of the trend against the simulated module: a
// recording with a run of failed polls and a pause for a page read, the trend
// of three channels zoomed onto both gaps, and the recorded file as text.
// Runs only when TARVO_SCREENSHOT_DIR names a folder, under a real display
// with a CJK font:
//   TARVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb \
//     xvfb-run -a -s "-screen 0 1280x800x24" build/tests/e2e/trend_screenshots_test
#include <QDir>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

#include "connect_fixture.h"
#include "ui/measurement/GraphForm.h"
#include "ui/measurement/RecordingPanel.h"
#include "ui/toolkit/TrendPlot.h"

namespace tarvo::test {
namespace {

class TrendScreenshots : public ConnectedWindow {
  protected:
    void SetUp() override {
        folder = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
        if (folder.isEmpty()) GTEST_SKIP() << "TARVO_SCREENSHOT_DIR not set";
        ConnectedWindow::SetUp();
        options.fileDialogs = &dialogs;
        dialogs.answer = QString::fromStdString(dir.File("测量记录_screenshot.csv"));
    }
    // The window as drawn, and the whole screen as a person would see it.
    void Save(QWidget* w, const QString& name) {
        w->raise();
        w->activateWindow();
        Pump(500);
        EXPECT_TRUE(w->grab().save(QDir(folder).filePath(name + ".png")));
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"),
                           QDir(folder).filePath(name + "-screen.png")});
    }
    QString folder;
    ScriptedFileDialogs dialogs;
};

TEST_F(TrendScreenshots, TrendWithGapsAndTheRecordedFile) {
    // Polls 60..74 refused (a link fault), then all answered again.
    Start({"--off", "7", "--over", "8", "--exception", "0:4", "--exception-skip", "60",
           "--exception-times", "15"});
    auto* graph = new TGraphFrm(form.get(), &messages, &form->Files());
    MainFormWindows windows = form->Windows();
    windows.GraphFrm = graph;
    form->SetWindows(windows);
    ASSERT_TRUE(Connect());
    form->Measurement().Recording->RecordBtn->click();
    Pump(10000);
    form->SetPolling(false);  // as while a page is read
    Pump(3000);
    form->SetPolling(true);
    Pump(6000);
    form->move(0, 0);
    Save(form.get(), "recording-main");
    form->Measurement().Recording->RecordBtn->click();

    graph->SetCurveTicked(1, true);
    graph->SetCurveTicked(8, true);
    graph->resize(1000, 560);
    graph->move(100, 120);
    graph->show();
    Save(graph, "trend-all");
    // Onto the failed polls and the pause.
    const TrendPlot::Range all = graph->Chart1->Visible();
    graph->Chart1->ZoomTime(all.x0 + 4000, all.x0 + 16000);
    Save(graph, "trend-zoomed");

    QPlainTextEdit text;
    text.setWindowTitle(QStringLiteral("测量记录_screenshot.csv"));
    QFile file(dialogs.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    text.setPlainText(QString::fromUtf8(file.readAll()));
    text.setLineWrapMode(QPlainTextEdit::NoWrap);
    text.resize(1100, 600);
    text.move(60, 60);
    text.show();
    Save(&text, "recording-csv");
}

}  // namespace
}  // namespace tarvo::test
