#include "MbapCodec.h"

namespace tarvo {
namespace {

uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

void Put16(std::vector<uint8_t>* out, uint16_t value) {
    out->push_back(static_cast<uint8_t>(value >> 8));
    out->push_back(static_cast<uint8_t>(value));
}

// CRC-16/MODBUS (polynomial 0xA001 reflected, initial 0xFFFF). The port layer
// has none of its own, and the master's lies above it.
uint16_t Crc16(const uint8_t* data, size_t length) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

}  // namespace

std::vector<uint8_t> RtuToMbap(const uint8_t* rtu, size_t length, uint16_t transactionId) {
    // Address, function code, CRC: anything shorter carries no PDU.
    if (length < 4) return {};
    const size_t pdu = length - 3;
    std::vector<uint8_t> frame;
    frame.reserve(kMbapHeaderSize + pdu);
    Put16(&frame, transactionId);
    Put16(&frame, 0);  // protocol id: Modbus
    Put16(&frame, static_cast<uint16_t>(pdu + 1));
    frame.push_back(rtu[0]);  // unit id = slave address
    frame.insert(frame.end(), rtu + 1, rtu + 1 + pdu);
    return frame;
}

MbapScan ScanMbap(const uint8_t* bytes, size_t have, size_t* frameLength) {
    if (have >= 4 && Get16(bytes + 2) != 0) return MbapScan::Bad;
    if (have < 6) return MbapScan::NeedMore;
    const size_t field = Get16(bytes + 4);
    if (field < 2 || field > kMbapMaxLengthField) return MbapScan::Bad;
    const size_t total = 6 + field;
    if (have < total) return MbapScan::NeedMore;
    *frameLength = total;
    return MbapScan::Complete;
}

uint16_t MbapTransactionId(const uint8_t* frame) {
    return Get16(frame);
}

std::vector<uint8_t> MbapToRtu(const uint8_t* frame, size_t length) {
    if (length < kMbapHeaderSize + 1) return {};
    std::vector<uint8_t> rtu(frame + 6, frame + length);  // unit id, PDU
    const uint16_t crc = Crc16(rtu.data(), rtu.size());
    rtu.push_back(static_cast<uint8_t>(crc));
    rtu.push_back(static_cast<uint8_t>(crc >> 8));
    return rtu;
}

}  // namespace tarvo
