// tarvo-soak: hours of a technician's session compressed into minutes against
// a simulated module on a bad line. See --help.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "CountingAccess.h"
#include "ForegroundWork.h"
#include "PollCounter.h"
#include "ProcessMemory.h"
#include "SimulatorProcess.h"
#include "SoakOptions.h"
#include "modbus/MasterTexts.h"
#include "module/LineMaster.h"
#include "serial/PosixSerialPort.h"

namespace {

using namespace tarvo;
using namespace tarvo::soak;
using Clock = std::chrono::steady_clock;

constexpr uint8_t kSlave = 1;
constexpr int32_t kFirmware = 136;  // the simulator's default
constexpr uint8_t kChannels = 8;
// 1024 kB is the 1 MB of growth after warm-up that the usage text allows.
constexpr long kAllowedGrowthKb = 1024;

double SecondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Ends the process when no transaction has finished for far longer than any
// transaction may take: a hang must fail the run, not stall it.
class Watchdog {
  public:
    // thread_ is declared last, so the thread starts only after stats_, limit_ and stop_ are set.
    // stats must outlive the watchdog; main declares it earlier, so it is destroyed later.
    Watchdog(const TransactionStats& stats, double limitSeconds)
        : stats_(stats), limit_(limitSeconds), thread_([this] { Run(); }) {}
    // The join can wait up to one 200 ms sleep.
    ~Watchdog() {
        stop_ = true;
        thread_.join();
    }

  private:
    void Run() {
        // last starts at -1, so the first check always counts as progress and restarts the clock.
        long last = -1;
        auto since = Clock::now();
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long now = stats_.Total();
            if (now != last) {
                last = now;
                since = Clock::now();
            } else if (SecondsSince(since) > limit_) {
                std::fprintf(stderr, "HANG: no transaction finished for %.0f s\n", limit_);
                std::fflush(stderr);
                // _Exit ends the process at once without running destructors, so a stuck thread
                // cannot hold it up. Status 2 tells a hang apart from a failed run, which returns
                // 1.
                std::_Exit(2);
            }
        }
    }
    const TransactionStats& stats_;
    double limit_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

int Fail(const std::string& text) {
    std::fprintf(stderr, "tarvo-soak: %s\n", text.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    std::string error;
    // Parse errors are reported before --help is honoured.
    if (!ParseSoakOptions(argc, argv, &options, &error)) return Fail(error);
    if (options.help) {
        std::fputs(SoakUsage().c_str(), stdout);
        return 0;
    }

    test::SimulatorProcess sim;
    if (!sim.Start(SimulatorArguments(options), &error)) return Fail("simulator: " + error);
    sim.ExportConfigHome();

    PosixSerialPort port;
    TransactionStats stats;
    const auto master = MakeModuleMaster(&port, nullptr, nullptr);
    BusLine line;
    line.port = ComPortName(test::SimulatorProcess::kPortNumber);
    line.format.parity = Parity::None;
    line.timeoutMs = static_cast<uint16_t>(options.timeoutMs);
    line.retries = static_cast<uint8_t>(options.retries);
    line.delayBeforeSendMs = 0;
    // Any result other than 1 is treated as failure to open the port.
    if (OpenBusLine(*master, line) != 1) return Fail("port: " + master->LastPortError());
    CountingAccess access(master.get(), &stats);

    // A transaction takes at most (retries + 1) first-byte waits, and a
    // silence that starts inside one of them lasts its length.
    const double boundMs = options.timeoutMs * (options.retries + 1.0) + options.silenceLengthMs;
    // With the defaults the bound is 500 × 4 + 3000 = 5000 ms, so the watchdog fires after 2 × 5 +
    // 10 = 20 s with no finished transaction.
    Watchdog watchdog(stats, 2 * boundMs / 1000 + 10);

    PollIdleEvent idle;
    // The counter gets the same count, kChannels + 2 = 10, that the poll requests from the slave.
    PollCounter counter(kChannels + 2);
    TReadMeasurementThread poller(&idle, &counter);
    poller.ConfigurePolling(PollSettings{&access, kPollPeriodMs, {{kSlave, kChannels + 2}}});
    poller.SetPollInterval(kPollPeriodMs);

    // Memory is sampled before polling starts, once after warm-up, and after the poller stops.
    const long rssStart = ResidentKb();
    const auto t0 = Clock::now();
    poller.Start();
    ForegroundWork work(access, &poller, &idle, kSlave, kFirmware, kChannels);
    // Warm-up is a fifth of the run, at most 60 s, so the default 60 s run warms up for 12 s.
    const double warmUp = std::min(60.0, options.seconds / 5);
    long rssWarm = -1;
    long rounds = 0;
    // The duration is checked only between rounds, so the last round can run past it.
    while (SecondsSince(t0) < options.seconds) {
        work.RunRound();
        ++rounds;
        if (rssWarm < 0 && SecondsSince(t0) >= warmUp) rssWarm = ResidentKb();
    }
    // The poller stops before the final memory sample and before the simulator is stopped.
    poller.Terminate();
    const double elapsed = SecondsSince(t0);
    const long rssEnd = ResidentKb();
    // If the warm-up sample was never taken, the run counts zero growth.
    if (rssWarm < 0) rssWarm = rssEnd;
    sim.Stop();

    std::printf("soak %.1f s, seed %u, time-out %d ms, retries %d\n", elapsed, options.seed,
                options.timeoutMs, options.retries);
    std::printf(
        "faults: bad CRC %.2f %%, stray bytes %.2f %%, cut short %.2f %%, exception %.2f %%,"
        " silence %.2f %% of %d ms\n",
        options.badCrcPercent, options.strayPercent, options.cutShortPercent,
        options.exceptionPercent, options.silencePercent, options.silenceLengthMs);
    std::printf("transactions            %ld (%.1f a second)\n", stats.Total(),
                stats.Total() / elapsed);
    for (const auto& [code, n] : stats.ByResult())
        std::printf("  result %3d  %8ld  %s\n", code, n,
                    code == 0 ? "success" : ResultText(code).c_str());
    std::printf("lock not obtained       %ld; longest wait for the lock %.0f ms\n",
                stats.LockMisses(), stats.LongestLockWaitMs());
    // Comparing only the longest transaction is enough, since every other one took no longer.
    const bool withinBound = stats.LongestMs() <= boundMs;
    std::printf("longest transaction     %.0f ms (%s); bound %.0f ms: %s\n", stats.LongestMs(),
                stats.LongestWhat().c_str(), boundMs, withinBound ? "kept" : "EXCEEDED");
    std::printf("polling messages        %ld (%ld valid, %ld with a wrong value count)\n",
                counter.Messages(), counter.Valid(), counter.Malformed());
    std::printf("foreground rounds       %ld\n", rounds);
    for (const auto& [name, t] : work.Tallies())
        std::printf("  %-10s ok %6ld  failed %6ld  wrong %ld\n", name.c_str(), t.ok, t.failed,
                    t.wrong);
    const long growth = rssEnd - rssWarm;
    std::printf(
        "memory RSS              start %ld kB, after %.0f s warm-up %ld kB, end %ld kB;"
        " growth after warm-up %ld kB\n",
        rssStart, warmUp, rssWarm, rssEnd, growth);
    // A run with no finished transaction also fails, though the usage text does not state it.
    const bool pass = withinBound && work.Wrong() == 0 && counter.Malformed() == 0 &&
                      growth < kAllowedGrowthKb && stats.Total() > 0;
    std::printf("verdict                 %s\n", pass ? "PASS" : "FAIL");
    return pass ? 0 : 1;
}
