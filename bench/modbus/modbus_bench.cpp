// Transactions per second and CPU time per transaction of one-value input
// register reads (function 4, 2 registers) over a pty pair against a libmodbus
// responder: once with our master, once with libmodbus's client. Both keep the
// same silent interval before each request, so the comparison is of what each
// side spends around the exchange, not of pacing.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "modbus/LibmodbusPeer.h"
#include "modbus/ModbusMaster.h"
#include "modbus/PtyPair.h"
#include "serial/PosixSerialPort.h"
#include "support/BenchTiming.h"

namespace {

using tarvo::test::LibmodbusResponder;
using tarvo::test::PortLinkScope;
using tarvo::test::PtyPair;

constexpr int kPortNumber = 201;
constexpr uint32_t kBaud = 115200;
constexpr uint16_t kDelayBeforeSendMs = 1;

using Figures = tarvo::test::RunFigures;
using tarvo::test::PollingCaller;
using tarvo::test::ThreadCpuSeconds;
using tarvo::test::WallSeconds;

bool RunOurs(int n, Figures* f, int* gapMs) {
    PtyPair pty;
    PortLinkScope link(kPortNumber, pty.SlavePath());
    tarvo::PosixSerialPort port;
    tarvo::TModbusMaster master(&port, nullptr, 256, 256, 5000, nullptr);
    if (master.OpenPort(kPortNumber, kBaud, kDelayBeforeSendMs, 8, 0, 0) != 1) {
        std::fprintf(stderr, "open failed: %s\n", master.LastPortError().c_str());
        return false;
    }
    master.SetRetryCount(5);
    *gapMs = master.InterFrameGapMs();
    LibmodbusResponder peer(pty.MasterFd(), 1);
    PollingCaller caller;
    float value = 0;
    const double wall0 = WallSeconds(), cpu0 = ThreadCpuSeconds();
    for (int i = 0; i < n; ++i) {
        if (!master.ReadInputValues(&caller, 1, nullptr, 1, 0, &value)) ++f->failures;
    }
    f->cpuSeconds += ThreadCpuSeconds() - cpu0;
    f->wallSeconds += WallSeconds() - wall0;
    return true;
}

bool RunLibmodbus(int n, int gapMs, Figures* f) {
    PtyPair pty;
    LibmodbusResponder peer(pty.MasterFd(), 1);
    modbus_t* ctx = modbus_new_rtu(pty.SlavePath().c_str(), kBaud, 'N', 8, 1);
    modbus_set_slave(ctx, 1);
    if (modbus_connect(ctx) != 0) {
        std::fprintf(stderr, "libmodbus connect failed: %s\n", modbus_strerror(errno));
        modbus_free(ctx);
        return false;
    }
    uint16_t regs[2];
    const double gap = gapMs / 1000.0;
    double lineQuietSince = 0;
    const double wall0 = WallSeconds(), cpu0 = ThreadCpuSeconds();
    for (int i = 0; i < n; ++i) {
        // The same silent interval our master keeps, from the last reply byte.
        for (double now = WallSeconds(); now < lineQuietSince + gap; now = WallSeconds())
            std::this_thread::sleep_for(std::chrono::duration<double>(lineQuietSince + gap - now));
        if (modbus_read_input_registers(ctx, 0, 2, regs) != 2) ++f->failures;
        lineQuietSince = WallSeconds();
    }
    f->cpuSeconds += ThreadCpuSeconds() - cpu0;
    f->wallSeconds += WallSeconds() - wall0;
    modbus_close(ctx);
    modbus_free(ctx);
    return true;
}

void Print(const char* who, int n, const Figures& f) {
    std::printf(
        "%-10s %8.0f transactions/s  %8.1f us wall/transaction  %7.1f us CPU/transaction"
        "  failures %d\n",
        who, n / f.wallSeconds, 1e6 * f.wallSeconds / n, 1e6 * f.cpuSeconds / n, f.failures);
}

}  // namespace

int main(int argc, char** argv) {
    int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    // One side alone, e.g. to count its system calls with strace -c.
    const std::string only = argc > 2 ? argv[2] : "";
    if (n <= 0 || (only != "" && only != "ours" && only != "libmodbus")) {
        std::fprintf(stderr, "usage: %s [transactions] [ours|libmodbus]\n", argv[0]);
        return 2;
    }
    // Alternating rounds, so that a change of load on the machine falls on
    // both sides alike.
    constexpr int kRounds = 10;
    const int perRound = (n + kRounds - 1) / kRounds;
    Figures ours, theirs;
    int gapMs = 0;
    for (int round = 0; round < kRounds; ++round) {
        if (only != "libmodbus" && !RunOurs(perRound, &ours, &gapMs)) return 1;
        if (only == "libmodbus") gapMs = kDelayBeforeSendMs;
        if (only != "ours" && !RunLibmodbus(perRound, gapMs, &theirs)) return 1;
    }
    n = perRound * kRounds;
    std::printf("%d one-value reads (function 4) at %u bit/s over a pty, %d ms silent interval\n",
                n, kBaud, gapMs);
    if (only != "libmodbus") Print("ours", n, ours);
    if (only != "ours") Print("libmodbus", n, theirs);
    if (only == "")
        std::printf("ratio ours/libmodbus: wall %.3f  CPU %.3f\n",
                    ours.wallSeconds / theirs.wallSeconds, ours.cpuSeconds / theirs.cpuSeconds);
    return ours.failures + theirs.failures == 0 ? 0 : 1;
}
