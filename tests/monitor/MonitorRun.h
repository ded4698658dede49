#pragma once
// Running a line monitor in a test or a benchmark: waiting for its state,
// for the bytes fed to it to be read, and taking its record out whole.

#include <functional>
#include <vector>

#include "ReplayLine.h"
#include "monitor/LineMonitor.h"

namespace tarvo::test {

// Waits up to `timeoutMs` for `done`; true when it came.
bool WaitFor(const std::function<bool()>& done, int timeoutMs);
// Waits for the monitor to leave Opening and Searching.
MonitorState WaitSettled(const LineMonitor& monitor, int timeoutMs);
// Waits until the monitor read `bytes` bytes and nothing more came for a
// while, stops it and gives every entry it wrote with its frames.
std::vector<HeardRecord> StopAfter(LineMonitor& monitor, long bytes, int timeoutMs);
// Every entry of a ring with its frames.
std::vector<HeardRecord> RecordOf(const TransactionRing& ring);

}  // namespace tarvo::test
