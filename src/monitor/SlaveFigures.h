#pragma once
// Per slave, what a line monitor heard of the other master's work with it:
// how often the master polls it (the median interval between requests for
// the same registers), how fast it answers (response time p50 and p99),
// its exceptions, the requests it left unanswered and its replies to no
// request heard.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "HeardEntry.h"
#include "modbus/TimeHistogram.h"

namespace tarvo {

struct SlaveSummary {
    uint8_t slave = 0;
    long requests = 0;
    long exchanges = 0;   // requests answered
    long exceptions = 0;  // of those, by an exception
    long unanswered = 0;
    long unasked = 0;    // replies to no request heard
    long damaged = 0;    // replies whose CRC or layout failed
    double pollMs = -1;  // -1: not known
    double responseP50Ms = -1;
    double responseP99Ms = -1;
    double responseMaxMs = -1;
};

class SlaveFigures {
  public:
    void Observe(const HeardEntry& entry);
    void Clear() { slaves_.clear(); }
    // Every slave heard, by address.
    std::vector<SlaveSummary> Summaries() const;

  private:
    struct Slave {
        Slave();
        SlaveSummary counts;
        TimeHistogram responses;
        TimeHistogram periods;
        // When the last request for each set of registers came, µs.
        std::map<uint64_t, int64_t> lastAsked;
    };
    std::map<uint8_t, std::unique_ptr<Slave>> slaves_;
};

}  // namespace tarvo
