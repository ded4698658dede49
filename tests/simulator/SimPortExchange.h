#pragma once
// Talks to the simulator's pty through a real serial port set as a tool
// would set it: sends bytes and collects what comes back, with the time the
// answer took.

#include <cstdint>
#include <string>
#include <vector>

#include "serial/SerialPort.h"

namespace tarvo::test {

struct Heard {
    std::vector<uint8_t> bytes;
    double seconds = 0;  // from the start of sending to the last byte
};

// Opens `device` at `line`, sends `bytes` and collects what comes until
// `quietMs` pass without a byte, or for `listenMs` when that is not 0.
Heard ExchangeOnPort(const std::string& device, SerialSettings line,
                     const std::vector<uint8_t>& bytes, int quietMs, int listenMs = 0);

}  // namespace tarvo::test
