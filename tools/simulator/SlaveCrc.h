#pragma once
// CRC-16/MODBUS for the simulated module's side of the line. Written apart
// from the master's nibble-table engine (bit by bit here) so that one mistake
// cannot sit on both ends of a test and cancel itself out.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvo::sim {

// Initial value 0xFFFF, reflected polynomial 0xA001, no final XOR.
uint16_t SlaveCrc16(const uint8_t* data, size_t length);

// Appends the CRC of `frame`, low byte first as RTU sends it.
void AppendCrc(std::vector<uint8_t>* frame);

// True when the last two bytes are the CRC of the bytes before them.
bool CrcMatches(const uint8_t* frame, size_t length);

}  // namespace tarvo::sim
