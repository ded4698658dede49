// The window's responsiveness while module work runs: a 10 ms timer runs on
// the window's thread throughout, and its worst lateness is the longest stall
// of the event loop. Measured while (a) connecting to a module that never
// answers, (b) filling an input page against a module that fell silent,
// (c) copying one channel to all eight (the seven others written) against
// the simulated module;
// then the time from "取消" to the end of a page fill, against a slow module
// and against a silent one. Default settings:
// time-out 1000 ms, 5 retries.
//
//   operation_stall_bench [screenshot-folder]
//
// With a folder (run under xvfb-run -a), the screen is saved with ImageMagick's
// import while the busy bar shows a fill, with the module connected, and with
// "通讯中断".
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>

#include "SimulatorProcess.h"
#include "common/PrintedMessages.h"
#include "paramdb/ParamDb.h"
#include "ui/MainForm.h"
#include "ui/maintenance/DuplicateForm.h"
#include "ui/pages/PasswordForm.h"
#include "ui/session/OperationRunner.h"
#include "ui/toolkit/CrossEdit.h"
#include "ui/toolkit/ToggleSwitch.h"

namespace {

// The worst lateness of a 10 ms timer since the last Reset.
class StallMeter : public QObject {
  public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 late = clock_.nsecsElapsed() / 1000000 - 10;
            if (late > worst_) {
                worst_ = late;
                worstAt_ = since_.elapsed();
            }
            clock_.restart();
        });
        clock_.start();
        since_.start();
        timer_.start(10);
    }
    void Reset() {
        worst_ = 0;
        worstAt_ = 0;
        clock_.restart();
        since_.restart();
    }
    qint64 WorstMs() const { return worst_; }
    // When the worst stall ended, counted from the last Reset.
    qint64 WorstAtMs() const { return worstAt_; }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    QElapsedTimer since_;
    qint64 worst_ = 0;
    qint64 worstAt_ = 0;
};

void Pump(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void Shot(const QString& folder, const char* name) {
    if (folder.isEmpty()) return;
    Pump(300);  // painted and flushed to the screen
    // Started, not executed: the event loop runs on while it takes the
    // picture, so the screenshot adds no stall of its own.
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                            QDir(folder).filePath(QString::fromLatin1(name))});
    import.waitForStarted();
    PumpUntil([&] { return import.state() == QProcess::NotRunning; }, 30000);
}

struct Window {
    explicit Window(tarvo::bench::PrintedMessages* messages) {
        tarvo::MainFormOptions options;
        options.messages = messages;
        options.settingsPath = QDir::tempPath().toStdString() + "/operation_stall_bench.ini";
        options.runDialog = [](QDialog* dialog) {
            if (auto* password = qobject_cast<tarvo::TPasswordForm*>(dialog))
                password->CrossEdit1->setText(QString::number(tarvo::AccessCode(0, 3)));
            return int(QDialog::Accepted);
        };
        form = std::make_unique<tarvo::TMainForm>(options);
        duplicate = new tarvo::TDuplicateForm(form.get(), messages);
        form->SetWindows(
            {nullptr, new tarvo::TPasswordForm(form.get(), messages), duplicate, nullptr});
        form->resize(1000, 700);
        form->show();
        form->Connection().nrDeviceBox1->Refresh();
        form->Connection().nrDeviceBox1->SetPortNumber(tarvo::test::SimulatorProcess::kPortNumber);
        form->Connection().bpsSel->setCurrentIndex(1);
        form->Connection().Parity->setCurrentIndex(1);
        form->Connection().TimeOut->SetValue(1000);
        form->Connection().CommRetryTimesEdit->SetValue(5);
        form->CommLog().ShowCommInfoChk->setChecked(false);
        form->ShowCommInfoChkClick();
    }
    bool Connect() {
        form->Connection()._OpenCommBtn->click();
        form->WaitIdle(60000);
        return form->ReadMeasurementThread && form->ReadMeasurementThread->PollingEnabled();
    }
    std::unique_ptr<tarvo::TMainForm> form;
    tarvo::TDuplicateForm* duplicate;
};

bool StartSim(tarvo::test::SimulatorProcess& sim, const std::vector<std::string>& args) {
    std::string error;
    if (!sim.Start(args, &error)) {
        std::fprintf(stderr, "simulator did not start: %s\n", error.c_str());
        return false;
    }
    sim.ExportConfigHome();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString shots = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    tarvo::bench::PrintedMessages messages;
    StallMeter meter;
    QElapsedTimer clock;

    {  // (a) connecting to a module that never answers
        tarvo::test::SimulatorProcess sim;
        if (!StartSim(sim, {"--no-answer"})) return 1;
        Window w(&messages);
        meter.Reset();
        clock.start();
        w.Connect();
        std::printf(
            "(a) connect, silent module:      longest stall %4lld ms (at %lld ms) over %6lld ms\n",
            meter.WorstMs(), meter.WorstAtMs(), clock.elapsed());
    }

    tarvo::test::SimulatorProcess sim;
    if (!StartSim(sim, {"--identity", "KVT742-8AI-136"})) return 1;
    Window w(&messages);
    if (!w.Connect()) {
        std::fprintf(stderr, "connecting to the simulated module failed\n");
        return 1;
    }
    PumpUntil([&] { return false; }, 1500);
    Shot(shots, "connected-indicator.png");
    w.form->Pages().SetPasswordBtn->click();
    w.form->WaitIdle(60000);

    {  // (c) copying channel 1 to every channel
        QTimer::singleShot(50, w.duplicate, [&] {
            w.duplicate->SourceEdit->setText(QStringLiteral("1"));
            // Every channel ticked; the copy leaves the source itself out.
            for (int i = 0; i < w.duplicate->DestListBox->count(); ++i)
                w.duplicate->DestListBox->item(i)->setCheckState(Qt::Checked);
            w.duplicate->OKBtn->click();
        });
        QTimer::singleShot(0, w.form.get(), [&] {
            meter.Reset();
            clock.start();
        });
        w.form->Maintenance().DuplicateBtn->click();
        w.form->WaitIdle(120000);
        std::printf(
            "(c) copy to all 8 channels:      longest stall %4lld ms (at %lld ms) over %6lld ms\n",
            meter.WorstMs(), meter.WorstAtMs(), clock.elapsed());
    }

    {  // (b) filling an input page against a module fallen silent
        sim.Freeze();
        meter.Reset();
        clock.start();
        w.form->Pages().PageControl1->setCurrentIndex(1);
        if (!shots.isEmpty()) {
            Pump(1200);
            Shot(shots, "busy-bar-fill.png");
        }
        w.form->WaitIdle(120000);
        std::printf(
            "(b) page fill, silent module:    longest stall %4lld ms (at %lld ms) over %6lld ms\n",
            meter.WorstMs(), meter.WorstAtMs(), clock.elapsed());
        if (!shots.isEmpty()) {
            PumpUntil(
                [&] {
                    return w.form->Connection().ConnectionLabel->text() ==
                           QStringLiteral("通讯中断");
                },
                10000);
            Shot(shots, "link-lost.png");
        }
        sim.Resume();
        PumpUntil([&] { return w.form->Connection().ConnectionLabel->text().startsWith("KVT742"); },
                  15000);
    }

    {  // "取消" during a fill against a slow module: a reply takes 300 ms
        sim.Stop();
        tarvo::test::SimulatorProcess slow;
        if (!StartSim(slow, {"--identity", "KVT742-8AI-136", "--delay", "300"})) return 1;
        PumpUntil(
            [&] {
                return w.form->Connection().ConnectionLabel->text().startsWith("KVT742") &&
                       !w.form->Busy();
            },
            20000);
        // 450 ms after the page came into view the fill is waiting for a
        // reply, or for the polling cycle under way to end.
        auto cancelRounds = [&](const char* what) {
            qint64 worst = 0;
            for (int round = 0; round < 5; ++round) {
                // Another page each time: the page in view is not read again.
                w.form->Pages().PageControl1->setCurrentIndex(
                    w.form->Pages().PageControl1->currentIndex() == 2 ? 3 : 2);
                Pump(450);
                clock.start();
                w.form->Runner()->Cancel();
                w.form->WaitIdle(60000);
                worst = std::max(worst, clock.elapsed());
                std::printf("  %lld", clock.elapsed());
            }
            std::printf(
                " ms\ncancel to end of a fill, %s: longest %lld ms (goal: at most 200 ms)\n", what,
                worst);
        };
        cancelRounds("slow module (5 tries)");
        slow.Freeze();
        cancelRounds("silent module (5 tries)");
        slow.Resume();
    }
    std::printf("goal for every stall: at most 50 ms\n");
    w.form->close();
    return 0;
}
