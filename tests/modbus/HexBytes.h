#pragma once
// Frames written as hex text, as they appear in the communication log.

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "modbus/Modbus.h"

namespace tarvo::test {

inline std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) out.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    return out;
}

// The frame with its CRC appended (low byte first).
inline std::vector<uint8_t> WithCrc(const std::string& text) {
    std::vector<uint8_t> out = Hex(text);
    const uint16_t crc = ModbusCrc16(0xFFFF, out.data(), out.size());
    out.push_back(static_cast<uint8_t>(crc));
    out.push_back(static_cast<uint8_t>(crc >> 8));
    return out;
}

// "01 67 ..." with a trailing space after every byte, as the log writes it.
inline std::string LogHex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char hex[4];
    for (uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, "%02X ", b);
        out += hex;
    }
    return out;
}

}  // namespace tarvo::test
