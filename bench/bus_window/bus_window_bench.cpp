// The window polling eight modules at 19200 (the simulator pacing each reply
// byte to the rate) on the tab "总线", the GUI otherwise idle. Prints:
//   - the frame: how long each event held the window's thread (every event
//     QApplication::notify delivers, painting included), p50, p99 and max;
//     goal: under 16 ms, so that the window keeps answering;
//   - a 10 ms timer's lateness (what a click would wait), p99 and max;
//   - the measurement messages shown per second and the tool's CPU (the
//     whole process: window, poller, master) as a share of one core; goal
//     at most 1 %.
//
//   bus_window_bench [seconds=20]
//
// QT_QPA_PLATFORM=offscreen paints into raster buffers; under xvfb-run the
// painting goes to an X server as on a desktop.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SimulatorProcess.h"
#include "common/PrintedMessages.h"
#include "measurement/ReadMeasurementThread.h"
#include "ui/MainForm.h"
#include "ui/bus/BusController.h"
#include "ui/bus/BusPage.h"
#include "ui/session/LineSession.h"
#include "ui/toolkit/CrossEdit.h"

namespace {

// Times every event the window's thread delivers while `timing` is set.
// Nested delivery (an event handled inside another's) counts once, in the
// outer one.
class TimedApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (!timing || depth_ > 0) return QApplication::notify(receiver, event);
        ++depth_;
        QElapsedTimer clock;
        clock.start();
        const bool done = QApplication::notify(receiver, event);
        micros.push_back(clock.nsecsElapsed() / 1000);
        --depth_;
        return done;
    }
    bool timing = false;
    std::vector<qint64> micros;

  private:
    int depth_ = 0;
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds of each thread of this process by its name, from
// /proc/self/task/*/stat (utime and stime in clock ticks).
std::map<std::string, double> ThreadCpuSeconds() {
    std::map<std::string, double> out;
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (const QString& tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs)) {
        if (tid.startsWith('.')) continue;
        std::ifstream in("/proc/self/task/" + tid.toStdString() + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        // Fields 3 to 15; utime is the 14th, stime the 15th.
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::stod(field);
            if (i == 15) stime = std::stod(field);
        }
        out[stat.substr(open + 1, close - open - 1)] += (utime + stime) / tick;
    }
    return out;
}

void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The `percent` percentile of `values` (sorted here), ms.
double PercentileMs(std::vector<qint64> values, double percent) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t rank = std::min(values.size() - 1, size_t(percent / 100.0 * values.size()));
    return values[rank] / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    constexpr int kModules = 8;

    tarvo::test::SimulatorProcess sim;
    std::vector<std::string> line{"--pace"};
    for (int a = 1; a <= kModules; ++a) line.insert(line.end(), {"--module", std::to_string(a)});
    std::string error;
    if (!sim.Start(line, &error)) {
        std::fprintf(stderr, "simulator did not start: %s\n", error.c_str());
        return 1;
    }
    sim.ExportConfigHome();

    TimedApplication app(argc, argv);
    tarvo::bench::PrintedMessages messages;
    tarvo::MainFormOptions options;
    options.messages = &messages;
    options.settingsPath = QDir::tempPath().toStdString() + "/bus_window_bench.ini";
    tarvo::TMainForm form(options);
    form.resize(1366, 738);
    form.show();
    auto& connection = form.Connection();
    connection.nrDeviceBox1->Refresh();
    connection.nrDeviceBox1->SetPortNumber(tarvo::test::SimulatorProcess::kPortNumber);
    connection.bpsSel->setCurrentIndex(1);  // 19200
    connection.Parity->setCurrentIndex(1);  // even
    connection.TimeOut->SetValue(1000);
    connection.CommRetryTimesEdit->SetValue(0);
    form.Bus().BusAddressEdit->setText(QStringLiteral("1-%1").arg(kModules));
    form.Bus().ScanBusBtn->click();
    form.WaitIdle(60000);
    if (form.Bus().Page->BusTable->rowCount() != kModules || !form.Bus().PollingBus()) {
        std::fprintf(stderr, "the sweep found %d modules, not %d\n",
                     form.Bus().Page->BusTable->rowCount(), kModules);
        return 1;
    }

    long shown = 0;
    QObject::connect(&form.Session(), &tarvo::LineSession::MeasurementArrived, &form,
                     [&](const tarvo::MeasurementMessage&) { ++shown; });
    std::vector<qint64> lateness;
    QElapsedTimer probeClock;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (probeClock.isValid()) lateness.push_back(probeClock.nsecsElapsed() / 1000 - 10000);
        probeClock.start();
    });

    RunEventsFor(2000);  // warm-up: the first rounds, the first paints
    // The CPU first, with nothing of the bench's own running on the
    // window's thread; then the frames, with the probe and the timing.
    shown = 0;
    const std::map<std::string, double> threads0 = ThreadCpuSeconds();
    const double cpu0 = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    RunEventsFor(seconds * 1000);
    const double cpu = CpuSeconds() - cpu0;
    const double span = wall.elapsed() / 1000.0;
    std::map<std::string, double> threads = ThreadCpuSeconds();
    for (auto& [name, seconds] : threads)
        if (threads0.count(name)) seconds -= threads0.at(name);
    const long shownInSpan = shown;
    probe.start();
    app.timing = true;
    RunEventsFor(seconds * 1000);
    app.timing = false;
    probe.stop();

    std::printf(
        "polling %d modules at 19200 in the window for %.1f s: %ld measurement messages "
        "shown (%.1f per second)\n",
        kModules, span, shownInSpan, shownInSpan / span);
    std::printf(
        "frame (one event on the window's thread): %zu events, p50 %.2f ms, p99 %.2f ms, "
        "max %.2f ms (goal: under 16 ms)\n",
        app.micros.size(), PercentileMs(app.micros, 50), PercentileMs(app.micros, 99),
        PercentileMs(app.micros, 100));
    std::printf("10 ms timer late by: p99 %.2f ms, max %.2f ms\n", PercentileMs(lateness, 99),
                PercentileMs(lateness, 100));
    std::printf("tool CPU: %.3f s = %.2f %% of one core (goal: at most 1 %%)\n", cpu,
                100.0 * cpu / span);
    for (const auto& [name, seconds] : threads)
        if (seconds > 0)
            std::printf("  thread %-16s %.2f %% of one core\n", name.c_str(),
                        100.0 * seconds / span);
    const QTableWidget* values = form.Bus().Page->ValuesTable;
    std::printf("values row 8: address %s, channel 1 %s\n",
                values->item(7, 0) ? values->item(7, 0)->text().toUtf8().constData() : "-",
                values->item(7, 1) ? values->item(7, 1)->text().toUtf8().constData() : "-");
    form.close();
    sim.Stop();
    return 0;
}
