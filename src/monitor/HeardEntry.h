#pragma once
// What a line monitor writes into its record for what it heard: the entry
// and its frames (the request, then the reply or the noise).

#include <cstdint>
#include <vector>

#include "modbus/TransactionRecord.h"

namespace tarvo {

struct HeardEntry {
    TransactionRecord record;
    std::vector<uint8_t> request;
    std::vector<uint8_t> reply;  // the reply, or the noise
};

}  // namespace tarvo
