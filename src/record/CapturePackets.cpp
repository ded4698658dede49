/*
 * Turns one transaction entry's RTU frames into made-up Ethernet/IPv4/UDP packets for a capture.
 * CapturePacketsOf builds a request packet when the entry is a transaction whose request has at
 * least four bytes, then a packet for any reply bytes. ModbusPayload rewrites an RTU frame as an
 * MBAP header plus PDU, mapping module functions through CaptureFunction. UdpPacket wraps the
 * result with addresses that encode the direction and the slave. Reply bytes that do not fit the
 * request's function and register count go unchanged to the raw data port.
 */
#include "CapturePackets.h"

#include "modbus/Modbus.h"

namespace tarvo {
namespace {

constexpr uint16_t kHostPortBase = 40000;
constexpr int kEthernetHeader = 14;

void Put16(std::vector<uint8_t>* out, uint16_t v) {
    out->push_back(static_cast<uint8_t>(v >> 8));
    out->push_back(static_cast<uint8_t>(v));
}

// The CRC covers all but the last two bytes and is sent low byte first; anything shorter than
// address, function and two CRC bytes fails.
bool CrcOk(const std::vector<uint8_t>& frame) {
    if (frame.size() < 4) return false;
    const uint16_t crc = ModbusCrc16(0xFFFF, frame.data(), frame.size() - 2);
    return frame[frame.size() - 2] == static_cast<uint8_t>(crc) &&
           frame[frame.size() - 1] == static_cast<uint8_t>(crc >> 8);
}

// Ones'-complement sum of the ten 16-bit words of the 20-byte IPv4 header, taken while its
// checksum field is still zero, with carries folded back in.
uint16_t IpChecksum(const uint8_t* header) {
    uint32_t sum = 0;
    for (int i = 0; i < 20; i += 2) sum += uint32_t{header[i]} << 8 | header[i + 1];
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

// Ethernet, IPv4 and UDP (no UDP checksum, which IPv4 allows) around `payload`.
std::vector<uint8_t> UdpPacket(bool fromHost, uint8_t slave, uint16_t hostPort, uint16_t modulePort,
                               const std::vector<uint8_t>& payload) {
    const uint8_t host[4] = {127, 0, 0, 1};
    const uint8_t module[4] = {127, 0, 1, slave};
    // MAC addresses that differ only in the last byte (host 1, module 2, swapped by direction),
    // then EtherType 0x0800 for IPv4.
    std::vector<uint8_t> p = {2,    0,   0, 0, 0, static_cast<uint8_t>(fromHost ? 2 : 1),
                              2,    0,   0, 0, 0, static_cast<uint8_t>(fromHost ? 1 : 2),
                              0x08, 0x00};
    const uint16_t udpLength = static_cast<uint16_t>(8 + payload.size());
    // 0x45 means version 4 with a five-word header; type of service is 0.
    p.insert(p.end(), {0x45, 0});
    Put16(&p, static_cast<uint16_t>(20 + udpLength));
    // Identification 0, no fragment flags, TTL 64, protocol 17 (UDP), and a zero checksum filled
    // in below.
    p.insert(p.end(), {0, 0, 0, 0, 64, 17, 0, 0});
    p.insert(p.end(), fromHost ? host : module, (fromHost ? host : module) + 4);
    p.insert(p.end(), fromHost ? module : host, (fromHost ? module : host) + 4);
    // The checksum covers the 20 bytes after the Ethernet header and goes at offset 10 of the IP
    // header.
    const uint16_t sum = IpChecksum(p.data() + kEthernetHeader);
    p[kEthernetHeader + 10] = static_cast<uint8_t>(sum >> 8);
    p[kEthernetHeader + 11] = static_cast<uint8_t>(sum);
    Put16(&p, fromHost ? hostPort : modulePort);
    Put16(&p, fromHost ? modulePort : hostPort);
    Put16(&p, udpLength);
    Put16(&p, 0);
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

// MBAP header and PDU of an RTU frame (address, PDU, CRC).
std::vector<uint8_t> ModbusPayload(const std::vector<uint8_t>& frame, uint16_t transactionId) {
    std::vector<uint8_t> out;
    // For example, an 8-byte read request gives a 5-byte PDU and an MBAP length of 6 (unit id plus
    // PDU). Callers pass at least 4 bytes.
    const size_t pdu = frame.size() - 3;  // without address and CRC
    Put16(&out, transactionId);
    Put16(&out, 0);
    Put16(&out, static_cast<uint16_t>(pdu + 1));
    out.push_back(frame[0]);
    // The exception bit is kept apart, so 103 with 0x80 (0xE7) is shown as 0x83.
    const uint8_t exception = frame[1] & 0x80;
    out.push_back(static_cast<uint8_t>(CaptureFunction(frame[1] & 0x7F) | exception));
    out.insert(out.end(), frame.begin() + 2, frame.end() - 2);
    return out;
}

bool IsReadFunction(uint8_t f) {
    return f == 3 || f == 4 || f == 103;
}

// Whether `reply` has the layout of an answer to `function` (a capture
// viewer takes anything else for a malformed packet).
bool WellFormedReply(const std::vector<uint8_t>& reply, uint8_t function, uint16_t registers) {
    if (reply.size() < 5 || (reply[1] & 0x7F) != function) return false;
    // An exception reply is address, function, code and CRC: exactly 5 bytes.
    if (reply[1] & 0x80) return reply.size() == 5;
    // The byte count must be two per register, and the 5 framing bytes plus that count must make
    // up the whole frame.
    if (IsReadFunction(function)) return reply[2] == 2 * registers && reply[2] + 5u == reply.size();
    // These replies are taken as well formed only at exactly 8 bytes.
    if (function == 6 || function == 16 || function == 102) return reply.size() == 8;
    return false;
}

}  // namespace

uint8_t CaptureFunction(uint8_t rtuFunction) {
    if (rtuFunction == 103) return 3;
    if (rtuFunction == 102) return 16;
    return rtuFunction;
}

std::vector<CapturePacket> CapturePacketsOf(const TransactionRecord& record,
                                            const std::vector<uint8_t>& request,
                                            const std::vector<uint8_t>& reply,
                                            uint16_t transactionId) {
    std::vector<CapturePacket> packets;
    // The upper 16 bits of the sequence, mod 20000, keep the host port within 40000..59999.
    const uint16_t hostPort =
        static_cast<uint16_t>(kHostPortBase + (record.sequence >> 16) % 20000);
    const int64_t sentAt = record.wallMicros + record.sendOffsetMicros;
    const bool transaction = record.kind == RecordKind::Transaction;
    if (transaction && request.size() >= 4) {
        CapturePacket p{sentAt, {}, true, true, CrcOk(request)};
        p.bytes = UdpPacket(true, request[0], hostPort, kModbusPort,
                            ModbusPayload(request, transactionId));
        packets.push_back(std::move(p));
    }
    if (reply.empty()) return packets;
    CapturePacket p;
    // A negative responseMicros gives the reply the entry's own wall time instead of send time
    // plus response time.
    p.wallMicros = record.responseMicros >= 0 ? sentAt + record.responseMicros : record.wallMicros;
    p.crcOk = CrcOk(reply);
    // Shown as Modbus only when a request packet was also built, so every Modbus reply has its
    // request.
    p.modbus =
        transaction && request.size() >= 4 && WellFormedReply(reply, record.function, record.count);
    // Without a transaction (discarded bytes), the slave is taken from the reply's first byte.
    const uint8_t slave = transaction ? record.slave : reply[0];
    p.bytes = p.modbus ? UdpPacket(false, slave, hostPort, kModbusPort,
                                   ModbusPayload(reply, transactionId))
                       : UdpPacket(false, slave, hostPort, kRawDataPort, reply);
    packets.push_back(std::move(p));
    return packets;
}

}  // namespace tarvo
