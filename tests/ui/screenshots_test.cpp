// Pictures of the windows for the documentation. Runs only when
// TARVO_SCREENSHOT_DIR names a folder, under a real display with a CJK font:
//   TARVO_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=xcb \
//     xvfb-run -a -s "-screen 0 1280x800x24" build/tests/ui/screenshots_test
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>

#include "MainFormFixture.h"
#include "ui/commlog/CommInfoForm.h"
#include "ui/toolkit/LogView.h"

namespace tarvo {
namespace {

class Screenshots : public test::MainFormFixture {
  protected:
    void SetUp() override {
        folder = qEnvironmentVariable("TARVO_SCREENSHOT_DIR");
        if (folder.isEmpty()) GTEST_SKIP() << "TARVO_SCREENSHOT_DIR not set";
        MainFormFixture::SetUp();
    }
    void Save(QWidget* w, const char* name) {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        ASSERT_TRUE(w->grab().save(QDir(folder).filePath(name)));
    }
    QString folder;
};

TEST_F(Screenshots, MainWindowPagesAndLogWindow) {
    TMainForm& f = Show();
    Save(&f, "main-settings.png");

    f.ReadMeasurementThread = std::make_unique<TReadMeasurementThread>(
        &f.Session().PollIdleEvent, f.Session().MeasurementSink.get());
    f.SetUpMeasurementRows(8);
    f.Session().Module().decimals = {1, 1, 2, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    // The grid shows the values of the module in view only.
    f.Session().Module().slave = 1;
    f.Session().Module().channelCount = 8;
    f.OnMeasurementMessage(MeasurementMessage{
        1,
        {23.6f, 100.25f, 4.017f, -88888.0f, 99999.0f, -99999.0f, 512.3f, 0.0f, 24.1f, 23.9f},
        1});
    f.PageControl0->setCurrentIndex(0);
    Save(&f, "main-params.png");

    LogView* log = f.CommLog().CommInfoFrm->RichEdit1;
    log->AppendLine("TX:01 67 5F 00 00 08 0B 26 ", kBlue);
    log->AppendLine("RX:01 67 10 4B 56 54 37 34 32 20 56 31 33 35 00 00 00 00 00 5C 1E ", kFuchsia);
    log->AppendLine("TX:01 67 26 18 00 02 3E 8C ", kBlue);
    log->AppendLine("RX:01 E7 02 EA 31 ", kFuchsia);
    log->AppendLine("寄存器地址错误", kRed);
    log->AppendLine("TX:01 04 00 00 00 14 F0 05 ", kBlue);
    log->AppendLine("RX:", kFuchsia);
    log->AppendLine("仪表应答超时", kRed);
    f.ShowCommInfoChkClick();
    Save(f.CommLog().CommInfoFrm, "comm-log.png");
}

}  // namespace
}  // namespace tarvo
