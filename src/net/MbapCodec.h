#pragma once
// Modbus TCP's frame (the MBAP header: transaction id, protocol id 0, length
// of what follows, unit id; then the PDU, no CRC) to and from the RTU frame
// the master builds and checks (address, PDU, CRC low byte first). The unit
// id carries the RTU slave address, which is how a Modbus TCP to RTU gateway
// chooses the module behind it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvo {

constexpr size_t kMbapHeaderSize = 7;
// Unit id plus the longest PDU (253 bytes), as the length field counts.
constexpr size_t kMbapMaxLengthField = 254;

// The MBAP frame carrying `rtu` (address, PDU, CRC; the CRC is not checked
// here, it is the builder's own) under `transactionId`. Empty for an RTU
// frame too short to hold an address, a function code and a CRC.
std::vector<uint8_t> RtuToMbap(const uint8_t* rtu, size_t length, uint16_t transactionId);

enum class MbapScan : uint8_t { NeedMore, Complete, Bad };

// Whether `bytes` begin with a whole MBAP frame; `*frameLength` gets its
// length when Complete. Bad: protocol id not 0, or a length field that
// cannot be (below 2: no function code; above 254).
MbapScan ScanMbap(const uint8_t* bytes, size_t have, size_t* frameLength);

uint16_t MbapTransactionId(const uint8_t* frame);

// The RTU frame of a whole MBAP frame (ScanMbap said Complete): the unit id
// as address, the PDU, a CRC computed for it.
std::vector<uint8_t> MbapToRtu(const uint8_t* frame, size_t length);

}  // namespace tarvo
