#pragma once
// Follows the key register through a transaction record in its order: the
// module answers the parameter read right after the status query key with
// status words instead of values.

#include <array>

#include "modbus/TransactionRecord.h"

namespace tarvo {

class StatusQueryTracker {
  public:
    // Whether `record`'s values are status words; takes note of key writes.
    bool Take(const TransactionRecord& record);

  private:
    std::array<bool, 256> queried_{};  // per slave
};

}  // namespace tarvo
