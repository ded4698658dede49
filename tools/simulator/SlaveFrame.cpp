/*
 * Handles request framing and reply building for the module. The server uses RequestLength to tell
 * when a frame is complete, and DecodeRequest to check the CRC and the layout and to fill a
 * SlaveRequest. The reply builders add address, function and the CRC, and 16-bit fields and floats
 * travel most significant byte first.
 */
#include "SlaveFrame.h"

#include <bit>

#include "SlaveCrc.h"

namespace tarvo::sim {
namespace {

bool IsWriteWithData(uint8_t function) {
    // Functions 15, 16 and 102 carry a byte count at offset 6, followed by that many data bytes.
    return function == 15 || function == kFnWriteMultiple || function == kFnWriteParams;
}

// Reads, single writes and the user-defined range other than 102 all carry
// address, function, two 16-bit fields and the CRC.
bool IsFixedLength(uint8_t function) {
    if (function >= 1 && function <= 6) return true;
    // These functions always take 8 bytes: address, function, two words and the CRC.
    return function >= 100 && function <= 110 && function != kFnWriteParams;
}

uint16_t Word(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

void PutWord(uint16_t value, std::vector<uint8_t>* out) {
    out->push_back(static_cast<uint8_t>(value >> 8));
    out->push_back(static_cast<uint8_t>(value & 0xFF));
}

}  // namespace

int RequestLength(const uint8_t* bytes, size_t have) {
    if (have < 2) return 0;
    const uint8_t function = bytes[1];
    if (IsFixedLength(function)) return 8;
    // A write of 4 registers has byte count 8, giving 9 + 8 = 17 bytes: 7 header bytes, 8 data
    // bytes and 2 CRC bytes.
    if (IsWriteWithData(function)) return have < 7 ? 0 : 9 + bytes[6];
    return -1;
}

bool DecodeRequest(const uint8_t* frame, size_t length, SlaveRequest* request) {
    if (length < 8 || !CrcMatches(frame, length)) return false;
    const int expected = RequestLength(frame, length);
    // For an unknown function the result is -1, so any length is accepted.
    if (expected > 0 && static_cast<size_t>(expected) != length) return false;
    request->address = frame[0];
    request->function = frame[1];
    request->start = Word(frame + 2);
    request->count = Word(frame + 4);
    request->data.clear();
    // The data runs from after the byte count up to the CRC. Its size is not checked against count
    // here; WriteParams does that.
    if (IsWriteWithData(frame[1])) request->data.assign(frame + 7, frame + length - 2);
    return true;
}

std::vector<uint8_t> ReadReply(uint8_t address, uint8_t function,
                               const std::vector<uint8_t>& data) {
    // The byte count is one byte; the largest read, 124 registers, needs 248 bytes.
    std::vector<uint8_t> out{address, function, static_cast<uint8_t>(data.size())};
    out.insert(out.end(), data.begin(), data.end());
    AppendCrc(&out);
    return out;
}

std::vector<uint8_t> WriteReply(uint8_t address, uint8_t function, uint16_t start, uint16_t count) {
    std::vector<uint8_t> out{address, function};
    PutWord(start, &out);
    PutWord(count, &out);
    AppendCrc(&out);
    return out;
}

std::vector<uint8_t> ExceptionReply(uint8_t address, uint8_t function, uint8_t code) {
    // Setting the high bit of the function code marks the frame as an exception.
    std::vector<uint8_t> out{address, static_cast<uint8_t>(function | 0x80), code};
    AppendCrc(&out);
    return out;
}

void PutFloat(float value, std::vector<uint8_t>* out) {
    // bit_cast keeps the exact bits, NaN payloads included.
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<uint8_t>(bits >> shift));
}

float GetFloat(const uint8_t* bytes) {
    const uint32_t bits = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) |
                          (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
    return std::bit_cast<float>(bits);
}

}  // namespace tarvo::sim
