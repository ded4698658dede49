#pragma once
// What the benchmarks that race our master against another measure with:
// the calling thread's CPU time, wall time, and a caller that keeps the
// master's panel and log out of the figures.
#include <time.h>

#include <chrono>

#include "modbus/ModbusMaster.h"

namespace tarvo::test {

struct RunFigures {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    int failures = 0;
};

inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

inline double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct PollingCaller : ICaller {
    bool IsBackground() const override { return true; }  // no panel, no log
};

}  // namespace tarvo::test
