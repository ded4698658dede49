// Prints the figures of a line of several modules, the simulator pacing each
// reply byte to the rate:
//   1. the sweep of addresses 1-247 (goal 6 s at 19200) and how soon a
//      cancel ends it (goal 50 ms);
//   2. the round period of 1, 4 and 8 modules read in turn against the wire
//      model (each module's gap and request characters plus its response
//      time as the record measured it; goal 1.1 x the model);
//   3. the same 8 modules with one silent: the others' round period against
//      all answering (goal 10 % slower at most);
//   4. the CPU of this process polling 8 modules at 19200 at the poll
//      interval (goal 1 % of a core).
// Run: bus_bench [seconds per figure]   (default 5)
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SimulatorProcess.h"
#include "common/PacedLine.h"
#include "modbus/ModbusMaster.h"
#include "modbus/RecordStats.h"
#include "module/BusPollPlan.h"
#include "module/BusScan.h"
#include "module/LineMaster.h"
#include "module/WireTime.h"
#include "serial/PosixSerialPort.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tarvo;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Round starts: the first message of each round, per module the last valid.
class RoundSink : public IMeasurementSink {
  public:
    void PostMeasurement(MeasurementMessage&& message) override {
        std::lock_guard lock(mutex_);
        if (message.round != lastRound_) starts_.push_back(Clock::now());
        lastRound_ = message.round;
    }
    // Mean period of the rounds begun after `from`, ms.
    double PeriodMs(size_t from) {
        std::lock_guard lock(mutex_);
        if (starts_.size() < from + 2) return -1;
        return std::chrono::duration<double, std::milli>(starts_.back() - starts_[from]).count() /
               double(starts_.size() - 1 - from);
    }
    size_t Rounds() {
        std::lock_guard lock(mutex_);
        return starts_.size();
    }

  private:
    std::mutex mutex_;
    uint64_t lastRound_ = 0;
    std::vector<Clock::time_point> starts_;
};

class CancelContext : public IOperationContext {
  public:
    void Report(const OperationProgress&) override {}
    void Report(const std::string&, int, int) override {}
    bool Cancelled() const override { return cancelled.load(); }
    std::atomic<bool> cancelled{false};
};

// Modules 1 to `modules`, the third with the `extra` keys in its description.
bool Start(bench::PacedLine* l, uint32_t rate, int modules, const std::string& extra = {}) {
    std::vector<std::string> descriptions;
    for (int a = 1; a <= modules; ++a)
        descriptions.push_back(std::to_string(a) + (a == 3 ? extra : ""));
    return l->Start(rate, descriptions);
}

void Sweep(uint32_t rate) {
    bench::PacedLine l;
    if (!Start(&l, rate, 8)) return;
    CancelContext context;
    int found = 0;
    auto t0 = Clock::now();
    const BusScanSummary summary = ScanBus(*l.master, &l.caller, l.line, {}, context,
                                           [&](const BusScanFind& f) { found += f.module; });
    std::printf("sweep 1-247 at %6u: %.2f s, %d probes, %d modules (window %d ms)\n", rate,
                Since(t0) / 1000, summary.probes, found, FirstByteWindowMs(l.line));
    // Cancel in the middle of the empty addresses.
    std::thread sweeper([&] { ScanBus(*l.master, &l.caller, l.line, {}, context, {}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    t0 = Clock::now();
    context.cancelled = true;
    sweeper.join();
    std::printf("  cancel ended the sweep after %.1f ms\n", Since(t0));
}

// Polls `modules` (the third `extra`) for `seconds`; the round period and
// the wire model from the record's response times.
double Rounds(uint32_t rate, int modules, int seconds, const std::string& extra = {},
              uint16_t intervalMs = 0, double* cpuShare = nullptr) {
    bench::PacedLine l;
    if (!Start(&l, rate, modules, extra)) return -1;
    std::vector<BusPollEntry> entries;
    for (int a = 1; a <= modules; ++a) {
        BusModule module;
        BusPollEntry entry;
        int32_t connected = 0;
        NullOperationContext context;
        StartBusEntry(*l.master, &l.caller, uint8_t(a), context, &module, &entry, &connected);
        entries.push_back(entry);
    }
    BusPollPlan plan(l.line, entries);
    RoundSink sink;
    PollIdleEvent idle;
    TReadMeasurementThread poller(&idle, &sink);
    PollSettings settings{l.master.get(), intervalMs, plan.Targets(), &plan};
    poller.ConfigurePolling(settings);
    const uint64_t mark = l.master->Record().NextSequence();
    const double cpu0 = CpuSeconds();
    const auto t0 = Clock::now();
    poller.Start();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    poller.Terminate();
    const double wallMs = Since(t0);
    if (cpuShare) *cpuShare = 100.0 * (CpuSeconds() - cpu0) * 1000.0 / wallMs;

    RecordStats stats;
    std::vector<TransactionRecord> records;
    l.master->Record().CopySince(mark, &records, SIZE_MAX);
    for (const TransactionRecord& r : records)
        if (r.kind == RecordKind::Transaction && r.background) stats.Add(r);
    double modelMs = 0;
    for (const BusPollEntry& e : plan.Entries()) {
        const double p50 = stats.SlavePercentileMs(e.module.slave, 50);
        if (e.state == BusModuleState::Online && p50 >= 0)
            modelMs += PollTurnMs(LiveValuesWireTime(l.line.format, l.line.delayBeforeSendMs,
                                                     PollValueCount(e.module)),
                                  p50);
    }
    // The first rounds after the start are left out (identification).
    const double period = sink.PeriodMs(2);
    std::printf(
        "%d modules at %6u%s: %zu rounds, period %.1f ms, model %.1f ms, "
        "%.2f x the model\n",
        modules, rate, extra.empty() ? "" : " (3 silent)", sink.Rounds(), period, modelMs,
        modelMs > 0 ? period / modelMs : 0.0);
    return period;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    for (const uint32_t rate : {19200u, 115200u}) Sweep(rate);
    for (const uint32_t rate : {19200u, 115200u}) {
        for (const int modules : {1, 4}) Rounds(rate, modules, seconds);
        const double healthy = Rounds(rate, 8, seconds);
        // The seven that answer, alone: what the silent one adds to their round.
        const double seven = Rounds(rate, 7, seconds);
        // A silent module's probes come every 5 s: a longer run sees them.
        const double silent = Rounds(rate, 8, std::max(seconds, 11), ",silent");
        if (healthy > 0 && seven > 0 && silent > 0)
            std::printf(
                "  one of 8 silent: the others' round %+.1f %% against all 8 answering, "
                "%+.1f %% against the 7 alone\n",
                100.0 * (silent - healthy) / healthy, 100.0 * (silent - seven) / seven);
    }
    double cpu = 0;
    Rounds(19200, 8, std::max(seconds, 10), {}, kPollPeriodMs, &cpu);
    std::printf("CPU polling 8 modules at 19200 (poll interval %d ms): %.2f %% of one core\n",
                kPollPeriodMs, cpu);
    return 0;
}
