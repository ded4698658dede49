/*
 * Computes the Modbus CRC-16 over a byte buffer, four bits at a time through a 16-entry table, and
 * reverses the byte order of runs of 32-bit or 16-bit values in place.
 */
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Modbus.h"

namespace tarvo {
namespace {

// CRC-16/MODBUS (reflected polynomial 0xA001) for one nibble: 32 bytes
// instead of the 512 of a byte table.
constexpr uint16_t kNibbleTable[16] = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00,
                                       0x2800, 0xE401, 0xA001, 0x6C00, 0x7800, 0xB401,
                                       0x5000, 0x9C01, 0x8801, 0x4400};

}  // namespace

uint16_t ModbusCrc16(uint16_t initial, const uint8_t* data, size_t length) {
    uint16_t crc = initial;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t byte = data[i];
        // Low nibble first, then high; `initial` lets a CRC continue across several buffers.
        crc = (crc >> 4) ^ kNibbleTable[(crc ^ byte) & 0x0F];
        crc = (crc >> 4) ^ kNibbleTable[(crc ^ (byte >> 4)) & 0x0F];
    }
    return crc;
}

void SwapBytes32(void* data, uint16_t n) {
    auto* p = static_cast<uint8_t*>(data);
    // `n` counts values, not bytes, so `data` must hold 4*n bytes.
    for (uint16_t i = 0; i < n; ++i, p += 4) {
        std::swap(p[0], p[3]);
        std::swap(p[1], p[2]);
    }
}

void SwapBytes16(void* data, uint16_t n) {
    auto* p = static_cast<uint8_t*>(data);
    for (uint16_t i = 0; i < n; ++i, p += 2) std::swap(p[0], p[1]);
}

}  // namespace tarvo
