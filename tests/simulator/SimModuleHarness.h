#pragma once
// Talks to a SimulatedModule in-process with decoded requests and reads its
// replies back, so register map tests read like the exchanges they check.

#include <cstdint>
#include <string>
#include <vector>

#include "SimulatedModule.h"
#include "SlaveCrc.h"

namespace tarvo::sim {

// A request frame: `body` with its CRC appended.
inline std::vector<uint8_t> Frame(std::vector<uint8_t> body) {
    AppendCrc(&body);
    return body;
}

// Function 103, one value at register 16366 (CHANS of the newer catalogue).
inline const std::vector<uint8_t> kReadChans = Frame({0x01, 0x67, 0x3F, 0xEE, 0x00, 0x02});

struct Exchange {
    std::vector<uint8_t> reply;  // the whole frame; empty when none came

    bool Answered() const { return !reply.empty(); }
    // 0 for a normal reply, else the exception code.
    uint8_t Exception() const { return reply.size() >= 3 && (reply[1] & 0x80) ? reply[2] : 0; }
    // The i-th 32-bit value of a read reply as a float.
    float Value(size_t i) const;
    // The data bytes of a read reply as text up to the first NUL.
    std::string Text() const;
};

class ModuleHarness {
  public:
    explicit ModuleHarness(const ModuleConfig& config = {}) : module(config) {}

    Exchange Read(uint8_t function, uint16_t start, uint16_t count, double seconds = 0.0);
    Exchange Write(uint16_t start, const std::vector<float>& values, uint8_t address = 1);
    // Writes the code of `level` (1..4) from the first table, or 0.
    Exchange Unlock(int level);
    Exchange WriteStatusQueryKey();

    SimulatedModule module;
};

}  // namespace tarvo::sim
