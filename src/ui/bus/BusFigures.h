#pragma once
// What the master's transaction record says of each module of the bus
// table: answers, time-outs, CRC errors and the response time p50 and p99
// of its replies, polling and foreground work together. Read from the
// record's ring by sequence, so each entry counts once however often the
// table asks.
#include <cstdint>
#include <map>
#include <memory>

#include "modbus/TimeHistogram.h"

namespace tarvo {

class TransactionRing;

struct BusSlaveFigures {
    long answers = 0;  // replies that passed every check, exceptions included
    long timeouts = 0;
    long crcErrors = 0;
    double p50Ms = -1;  // -1: no reply timed yet
    double p99Ms = -1;
};

class BusFigures {
  public:
    // Counts from the entry the ring writes next: what came before (another
    // connection, an earlier sweep) is not this table's.
    void Begin(const TransactionRing& ring);
    // Takes the entries written since the last call.
    void Take(const TransactionRing& ring);
    BusSlaveFigures Of(uint8_t slave) const;

  private:
    struct Slave {
        Slave();
        BusSlaveFigures counts;
        TimeHistogram responses;
    };
    uint64_t next_ = 1;
    std::map<uint8_t, std::unique_ptr<Slave>> slaves_;
};

}  // namespace tarvo
