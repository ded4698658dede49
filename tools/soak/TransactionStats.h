#pragma once
// What the soak counts: every transaction by the result code the master gave
// it, the longest one, and the longest wait for the master's lock. Both
// threads record, so it is locked.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace tarvo::soak {

class TransactionStats {
  public:
    // One transaction that held the lock for `milliseconds`.
    void Record(int32_t result, double milliseconds, const std::string& what);
    // A caller that waited `milliseconds` for the lock (and got it or not).
    void RecordLockWait(double milliseconds, bool obtained);

    long Total() const;
    std::map<int32_t, long> ByResult() const;
    long LockMisses() const;
    double LongestMs() const;
    std::string LongestWhat() const;
    double LongestLockWaitMs() const;

  private:
    mutable std::mutex mutex_;
    std::map<int32_t, long> byResult_;
    long total_ = 0;
    long lockMisses_ = 0;
    double longestMs_ = 0;
    std::string longestWhat_;
    double longestLockWaitMs_ = 0;
};

}  // namespace tarvo::soak
