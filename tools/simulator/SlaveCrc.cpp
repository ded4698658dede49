/*
 * Computes CRC-16/MODBUS bit by bit for the module's side of the line. AppendCrc puts the result
 * after a frame, low byte first. CrcMatches recomputes it over all but the last two bytes and
 * compares.
 */
#include "SlaveCrc.h"

namespace tarvo::sim {

uint16_t SlaveCrc16(const uint8_t* data, size_t length) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            const bool lsb = (crc & 1) != 0;
            crc >>= 1;
            // Each shift drops one bit; when that bit was 1 the reflected polynomial is XORed in.
            if (lsb) crc ^= 0xA001;
        }
    }
    return crc;
}

void AppendCrc(std::vector<uint8_t>* frame) {
    const uint16_t crc = SlaveCrc16(frame->data(), frame->size());
    frame->push_back(static_cast<uint8_t>(crc & 0xFF));
    frame->push_back(static_cast<uint8_t>(crc >> 8));
}

bool CrcMatches(const uint8_t* frame, size_t length) {
    // A frame needs at least one byte besides its two CRC bytes.
    if (length < 3) return false;
    const uint16_t crc = SlaveCrc16(frame, length - 2);
    return frame[length - 2] == (crc & 0xFF) && frame[length - 1] == (crc >> 8);
}

}  // namespace tarvo::sim
