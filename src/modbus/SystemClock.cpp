/*
 * Gives the engine its tick and time from the steady clock, and its sleeps from this thread's
 * sleep or a wake signal.
 */
#include "SystemClock.h"

#include <chrono>
#include <thread>

namespace tarvo {

// Zero or negative seconds return at once.
void IClock::Sleep(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void SystemClock::SleepUnlessWoken(double seconds, WakeSignal& wake) {
    wake.SleepFor(seconds);
}

uint32_t SystemClock::TickMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Wraps after 49.7 days like any millisecond tick; waits compare differences.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Seconds since the steady clock's epoch: only differences between two readings carry meaning.
double SystemClock::NowSeconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

}  // namespace tarvo
