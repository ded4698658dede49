#pragma once
// A transaction's RTU frames as packets a capture viewer decodes with no
// setup: each request and reply as a Modbus PDU with its MBAP header in UDP
// over IPv4 in Ethernet, the tool on 127.0.0.1 and slave n on 127.0.1.n port
// 502. The module's own functions go under the standard ones whose layout
// they share (103 reads parameters as 3 reads holding registers, 102 writes
// them as 16), so the viewer shows reference numbers and register values;
// the comment names the RTU function. Bytes that are no well-formed reply
// (damaged, cut short, discarded) go as plain UDP data from port 5020.

#include <cstdint>
#include <vector>

#include "modbus/TransactionRecord.h"

namespace tarvo {

constexpr uint16_t kModbusPort = 502;
constexpr uint16_t kRawDataPort = 5020;

struct CapturePacket {
    int64_t wallMicros = 0;  // µs since 1970
    std::vector<uint8_t> bytes;
    bool request = false;
    bool modbus = false;  // a Modbus PDU (else plain data)
    bool crcOk = false;   // the RTU frame's CRC
};

// The standard function a module function is shown as.
uint8_t CaptureFunction(uint8_t rtuFunction);

// The packets of one entry with its frames: the request (if it went out)
// and the reply or discarded bytes (if any). `transactionId` ties a reply
// to its request.
std::vector<CapturePacket> CapturePacketsOf(const TransactionRecord& record,
                                            const std::vector<uint8_t>& request,
                                            const std::vector<uint8_t>& reply,
                                            uint16_t transactionId);

}  // namespace tarvo
