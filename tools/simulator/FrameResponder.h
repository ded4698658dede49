#pragma once
// What a server hands each frame it cuts from the master's byte stream: the
// one module of the classic simulator, or a line of several.

#include <cstdint>
#include <vector>

#include "serial/SerialPort.h"

namespace tarvo::sim {

struct SlaveAnswer {
    std::vector<uint8_t> bytes;  // empty: stay silent
    int delayMs = 0;             // wait before sending
};

class IFrameResponder {
  public:
    virtual ~IFrameResponder() = default;
    // The answer to `frame` (an RTU request, CRC and all) at `seconds` since
    // the start, sent by a master whose port is at `sent` (on a pty what the
    // tool set; over TCP the gateway's serial line).
    virtual SlaveAnswer Answer(const std::vector<uint8_t>& frame, double seconds,
                               const SerialSettings& sent) = 0;
};

}  // namespace tarvo::sim
