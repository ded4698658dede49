// The access code kept out of the log and the record: what they show is read
// by others (a saved log, a capture sent for support), while the code is kept
// out of the process list and never echoed.
#include <cstring>

#include "ModbusMaster.h"

namespace tarvo {
namespace {

// A pair write: address, function, start (2), count (2), byte count, then
// the values from here, then the CRC (2).
constexpr int kValuesAt = 7;

bool IsPairWrite(uint8_t function) {
    return function == 16 || function == 102;
}

}  // namespace

void TModbusMaster::SetSecretRegister(uint16_t reg, float shown) {
    secretRegister_ = reg;
    secretShown_ = shown;
}

bool TModbusMaster::SecretRequest() const {
    const uint8_t* frame = TxFrame();
    if (secretRegister_ < 0 || RequestLength() < kValuesAt + 4 + 2 || !IsPairWrite(frame[1]) ||
        (frame[2] << 8 | frame[3]) != secretRegister_)
        return false;
    const uint32_t bits = uint32_t{frame[kValuesAt]} << 24 | uint32_t{frame[kValuesAt + 1]} << 16 |
                          uint32_t{frame[kValuesAt + 2]} << 8 | frame[kValuesAt + 3];
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value != secretShown_;
}

void TModbusMaster::MaskSecret(uint8_t* frame, int length) {
    if (length < kValuesAt + 2) return;
    std::memset(frame + kValuesAt, 0, size_t(length - kValuesAt - 2));
    const uint16_t crc = ModbusCrc16(0xFFFF, frame, size_t(length - 2));
    frame[length - 2] = static_cast<uint8_t>(crc);
    frame[length - 1] = static_cast<uint8_t>(crc >> 8);
}

}  // namespace tarvo
