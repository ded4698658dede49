/*
 * Keeps the soak's counters behind one mutex, so the polling thread, the foreground work and the
 * watchdog can record and read them at the same time. Each getter locks on its own, so two getters
 * called one after the other may see different moments.
 */
#include "TransactionStats.h"

namespace tarvo::soak {

// The strict > keeps the first of several equally long transactions. map's operator[] starts a
// newly seen result code at zero.
void TransactionStats::Record(int32_t result, double milliseconds, const std::string& what) {
    std::lock_guard lock(mutex_);
    ++total_;
    ++byResult_[result];
    if (milliseconds > longestMs_) {
        longestMs_ = milliseconds;
        longestWhat_ = what;
    }
}

// The longest wait includes waits that did not get the lock.
void TransactionStats::RecordLockWait(double milliseconds, bool obtained) {
    std::lock_guard lock(mutex_);
    if (!obtained) ++lockMisses_;
    if (milliseconds > longestLockWaitMs_) longestLockWaitMs_ = milliseconds;
}

long TransactionStats::Total() const {
    std::lock_guard lock(mutex_);
    return total_;
}

// Returns a copy, so the caller can walk it without holding the lock.
std::map<int32_t, long> TransactionStats::ByResult() const {
    std::lock_guard lock(mutex_);
    return byResult_;
}

long TransactionStats::LockMisses() const {
    std::lock_guard lock(mutex_);
    return lockMisses_;
}

double TransactionStats::LongestMs() const {
    std::lock_guard lock(mutex_);
    return longestMs_;
}

std::string TransactionStats::LongestWhat() const {
    std::lock_guard lock(mutex_);
    return longestWhat_;
}

double TransactionStats::LongestLockWaitMs() const {
    std::lock_guard lock(mutex_);
    return longestLockWaitMs_;
}

}  // namespace tarvo::soak
