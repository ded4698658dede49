// Starts the simulated module, opens the main window as a technician would
// (port COM100, "打开串口"), shows the waveform window and then leaves the GUI
// idle while polling runs. Prints the process's CPU time over the idle span as
// a share of one core. Optionally saves the main window and the waveform
// window as PNGs at the end.
//
//   tool_cpu_bench [seconds=60] [screenshot-folder]
//
// Run it on a real X display (or under xvfb-run) to include real painting; with
// QT_QPA_PLATFORM=offscreen the windows still paint into raster buffers.
#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SimulatorProcess.h"
#include "common/PrintedMessages.h"
#include "ui/MainForm.h"
#include "ui/measurement/GraphForm.h"
#include "ui/pages/PasswordForm.h"
#include "ui/toolkit/CrossEdit.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const QString shots = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    tarvo::test::SimulatorProcess sim;
    std::string error;
    if (!sim.Start({}, &error)) {
        std::fprintf(stderr, "simulator did not start: %s\n", error.c_str());
        return 1;
    }
    sim.ExportConfigHome();

    QApplication app(argc, argv);
    tarvo::bench::PrintedMessages messages;
    tarvo::MainFormOptions options;
    options.messages = &messages;
    options.settingsPath = QDir::tempPath().toStdString() + "/tool_cpu_bench.ini";
    tarvo::TMainForm form(options);
    auto* graph = new tarvo::TGraphFrm(&form);
    form.SetWindows({nullptr, new tarvo::TPasswordForm(&form, &messages), nullptr, graph});
    form.show();
    form.Connection().nrDeviceBox1->Refresh();
    form.Connection().nrDeviceBox1->SetPortNumber(tarvo::test::SimulatorProcess::kPortNumber);
    form.Connection().CommRetryTimesEdit->SetValue(0);
    form.Connection()._OpenCommBtn->click();
    form.WaitIdle();  // connecting runs off the window's thread
    if (!form.ReadMeasurementThread) {
        std::fprintf(stderr, "connecting to the simulated module failed\n");
        return 1;
    }
    form.Measurement().GraphBtn->click();

    RunEventsFor(2000);  // warm-up: first messages, first paints
    const qsizetype pointsBefore = graph->PointCount();
    const double cpu0 = CpuSeconds();
    const double wall0 = WallSeconds();
    RunEventsFor(seconds * 1000);
    const double cpu = CpuSeconds() - cpu0;
    const double wall = WallSeconds() - wall0;
    const qsizetype points = graph->PointCount() - pointsBefore;

    std::printf("idle polling for %.1f s: %lld measurement messages shown (%.1f per second)\n",
                wall, static_cast<long long>(points), points / wall);
    std::printf("process CPU: %.3f s = %.2f %% of one core (goal: at most 3 %%)\n", cpu,
                100.0 * cpu / wall);
    std::printf("grid row 1: %s\n",
                form.Measurement().MeasurementGrid->item(1, 1)
                    ? form.Measurement().MeasurementGrid->item(1, 1)->text().toUtf8().constData()
                    : "(empty)");

    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        form.grab().save(shots + "/live-values.png");
        graph->grab().save(shots + "/waveform.png");
        std::printf("screenshots saved in %s\n", shots.toUtf8().constData());
    }
    form.close();
    sim.Stop();
    return 0;
}
