/*
 * Helpers that poll a line monitor every 5 ms until a condition holds or a deadline passes, then
 * stop the monitor and copy its transaction ring out, each entry with its request and reply
 * frames.
 */
#include "MonitorRun.h"

#include <chrono>
#include <thread>

namespace tarvo::test {

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        // done is checked before the deadline, so a condition that already holds passes even when
        // no time is left.
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

MonitorState WaitSettled(const LineMonitor& monitor, int timeoutMs) {
    WaitFor(
        [&] {
            const MonitorState s = monitor.Status().state;
            return s != MonitorState::Opening && s != MonitorState::Searching;
        },
        timeoutMs);
    // The state is returned even when the wait timed out, and it may still be Opening or
    // Searching.
    return monitor.Status().state;
}

std::vector<HeardRecord> RecordOf(const TransactionRing& ring) {
    std::vector<TransactionRecord> entries;
    ring.CopySince(1, &entries, SIZE_MAX);
    std::vector<HeardRecord> heard;
    for (const TransactionRecord& r : entries) {
        HeardRecord h{r, {}, {}};
        ring.FramesOf(r, &h.request, &h.reply);
        heard.push_back(std::move(h));
    }
    return heard;
}

std::vector<HeardRecord> StopAfter(LineMonitor& monitor, long bytes, int timeoutMs) {
    WaitFor([&] { return monitor.Status().counts.bytes >= bytes; }, timeoutMs);
    monitor.Stop();
    return RecordOf(monitor.Record());
}

}  // namespace tarvo::test
