#pragma once
// A frame (or a run of noise) as a line monitor heard it, with the times its
// first and last bytes came in.

#include <cstdint>
#include <vector>

#include "FrameRules.h"

namespace tarvo {

struct HeardFrame {
    std::vector<uint8_t> bytes;
    int64_t firstMicros = 0;  // monotonic time the first byte was read
    int64_t lastMicros = 0;   // and the last
    FrameRole role = FrameRole::Noise;
};

}  // namespace tarvo
