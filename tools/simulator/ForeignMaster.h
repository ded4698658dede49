#pragma once
// Another master on the line (a PLC left connected): every period it reads
// the live values of the next module of the line in turn (address 1 on a
// line without modules), at the line's settings, and the module answers it.
// The tool hears both, as it would on a shared RS-485 pair.

#include <cstdint>
#include <vector>

#include "LineResponder.h"

namespace tarvo::sim {

// One transaction of the other master: its request and what the line sent back.
struct ForeignExchange {
    std::vector<uint8_t> request;
    SlaveAnswer reply;
};

class ForeignMaster {
  public:
    // Not owned. `line`: the settings it talks at.
    ForeignMaster(int periodMs, const ModuleBus* bus, LineResponder* responder,
                  const SerialSettings& line)
        : periodMs_(periodMs), bus_(bus), responder_(responder), line_(line) {}

    // Milliseconds until its next request is due (0: now).
    int MsUntilDue(int64_t nowMs) const;
    // Its next transaction, and the period starts again.
    ForeignExchange Next(int64_t nowMs);
    const SerialSettings& Line() const { return line_; }

  private:
    uint8_t NextAddress();

    int periodMs_;
    const ModuleBus* bus_;
    LineResponder* responder_;
    SerialSettings line_;
    int64_t dueMs_ = 0;
    uint8_t lastAddress_ = 0;
};

}  // namespace tarvo::sim
