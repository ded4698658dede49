// Prints what live polling costs: the polling thread and the real master read
// the simulated module over a pty at the 100 ms period, and this process's
// CPU time is compared with the wall time. Run: polling_cpu_bench [seconds]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SimulatorProcess.h"
#include "measurement/ReadMeasurementThread.h"
#include "modbus/ModbusMaster.h"
#include "serial/PosixSerialPort.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sums user and system time from RUSAGE_SELF, so the polling thread's CPU counts as well as the
// main thread's.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Counts the polling thread's deliveries. The mutex guards both fields because PostMeasurement
// runs on the polling thread while Arrivals and Valid are called from main.
class CountingSink : public tarvo::IMeasurementSink {
  public:
    void PostMeasurement(tarvo::MeasurementMessage&& message) override {
        std::lock_guard lock(mutex_);
        arrivals_.push_back(Clock::now());
        valid_ += message.valid;
    }
    // Returns a copy, so main can walk and sort the arrival times without holding the lock.
    std::vector<Clock::time_point> Arrivals() {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }
    unsigned Valid() {
        std::lock_guard lock(mutex_);
        return valid_;
    }

  private:
    std::mutex mutex_;
    std::vector<Clock::time_point> arrivals_;
    unsigned valid_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // A given count is raised to at least 1, so 0 or a non-number runs one second; with no
    // argument the run lasts 10 seconds.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    tarvo::test::SimulatorProcess sim;
    std::string error;
    if (!sim.Start({"--channels", "8"}, &error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    tarvo::PosixSerialPort port;
    tarvo::SerialSettings settings;
    settings.device = sim.DevicePath();
    settings.baudRate = 19200;
    if (!port.Open(settings, &error)) {
        std::fprintf(stderr, "port %s: %s\n", settings.device.c_str(), error.c_str());
        return 1;
    }
    tarvo::TModbusMaster master(&port, nullptr, 256, 256, 1000, nullptr);

    CountingSink sink;
    tarvo::PollIdleEvent idle;
    tarvo::TReadMeasurementThread thread(&idle, &sink);
    thread.ConfigurePolling(tarvo::PollSettings{&master, tarvo::kPollPeriodMs, {{1, 10}}});

    // Both clocks are read just before Start, so the figures cover the thread's start and its
    // termination as well as the sleep.
    const double cpu0 = CpuSeconds();
    const auto t0 = Clock::now();
    thread.Start();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    thread.Terminate();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = CpuSeconds() - cpu0;

    const auto arrivals = sink.Arrivals();
    std::vector<double> periods;
    // Each period is the gap between two successive arrivals: 100 arrivals give 99 periods. After
    // sorting, front and back are the minimum and maximum.
    for (size_t i = 1; i < arrivals.size(); ++i)
        periods.push_back(
            std::chrono::duration<double, std::milli>(arrivals[i] - arrivals[i - 1]).count());
    std::sort(periods.begin(), periods.end());
    double sum = 0;
    for (double p : periods) sum += p;

    std::printf("polled %.1f s at 19200 baud, 10 values a cycle\n", wall);
    std::printf("cycles                  %zu (%u valid)\n", arrivals.size(), sink.Valid());
    // With fewer than two arrivals there are no periods, and the mean would divide by zero.
    if (!periods.empty())
        std::printf("period                  mean %.1f ms, min %.1f ms, max %.1f ms\n",
                    sum / periods.size(), periods.front(), periods.back());
    // For example, 0.5 s CPU over 10 s wall is 5 % of one core; the per-cycle figure is 0 when
    // nothing arrived.
    std::printf("process CPU             %.3f s = %.2f %% of one core, %.3f ms a cycle\n", cpu,
                100.0 * cpu / wall, arrivals.empty() ? 0.0 : 1000.0 * cpu / arrivals.size());
    sim.Stop();
    return 0;
}
