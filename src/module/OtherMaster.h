#pragma once
// Listening to a line before the first request of a bus session: another
// master still connected (a PLC left on the line) would collide with every
// request the tool sends, and its frames would be taken for answers. What
// is heard in the window is told; the front decides (the window asks, the
// command line refuses unless forced).

#include <cstdint>
#include <vector>

#include "serial/SerialPort.h"

namespace tarvo {

// At least this long, ms: a master polling every 100 ms or faster is heard.
constexpr int kListenBeforeFirstRequestMs = 120;

constexpr int32_t kLineQuiet = 1;
constexpr int32_t kLineOtherMaster = -1;  // frames with a valid CRC the tool did not send
constexpr int32_t kLineNoise = -2;        // bytes, but no frame among them
constexpr int32_t kLineClosed = -3;       // the port is not open or failed

struct LineHeard {
    int bytes = 0;
    int frames = 0;               // frames with a valid CRC
    std::vector<uint8_t> slaves;  // the addresses those frames carry, each once
};

// Reads what `port` (open, nothing sent yet) receives for `listenMs`.
int32_t ListenForOtherMaster(ISerialPort& port, int listenMs, LineHeard* heard);

// The frames with a valid CRC in `bytes`: an 8-byte request, a reply whose
// length its byte count tells, or an exception reply.
int CountFrames(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* slaves);

}  // namespace tarvo
