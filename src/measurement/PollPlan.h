#pragma once
// What the poller asks of whoever keeps the modules of a line apart (the
// module layer's BusPollPlan): before each module's read whether it is read
// this round and with which limits, and afterwards how the read went. The
// poller stays a loop over targets; which module is silent, replaced or
// doubled, and when one is tried again, is the plan's.

#include <cstdint>

#include "../modbus/MasterSinks.h"
#include "../modbus/RegisterAccess.h"

namespace tarvo {

struct PollTarget;

struct PollTurn {
    bool read = true;  // false: left out this round, its values not credited
    RequestLimits limits;
    uint8_t valueCount = 0;  // values to read; 0: the target's own
};

class IPollPlan {
  public:
    virtual ~IPollPlan() = default;
    // Called on the polling thread before `target`'s read, `nowMs` on a
    // steady clock. May itself ask the module (its identity, when it answers
    // again) through `master` on behalf of `caller` before saying yes.
    virtual PollTurn Turn(IRegisterAccess& master, ICaller* caller, const PollTarget& target,
                          int64_t nowMs) = 0;
    // The read's result code (kResultOk, kResultTimeout, kResultCrc ...).
    virtual void Outcome(const PollTarget& target, int32_t result, int64_t nowMs) = 0;
};

}  // namespace tarvo
