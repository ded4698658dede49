#pragma once
// Requests as the simulated module receives them and the replies it sends.
// Register data of the functions used here (3, 4, 16, 102, 103) travels as
// 32-bit values in two registers, most significant byte first.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvo::sim {

constexpr uint8_t kFnReadHolding = 3;
constexpr uint8_t kFnReadInput = 4;
constexpr uint8_t kFnWriteMultiple = 16;
constexpr uint8_t kFnWriteParams = 102;
constexpr uint8_t kFnReadParams = 103;

// Standard Modbus exception codes; the module also uses 4 for a write that
// its access level or a read-only row refuses.
constexpr uint8_t kExIllegalFunction = 1;
constexpr uint8_t kExIllegalAddress = 2;
constexpr uint8_t kExIllegalValue = 3;
constexpr uint8_t kExRefused = 4;

struct SlaveRequest {
    uint8_t address = 0;
    uint8_t function = 0;
    uint16_t start = 0;
    uint16_t count = 0;
    std::vector<uint8_t> data;  // written register bytes, as on the wire
};

// Length of the request whose first `have` bytes are given: > 0 the whole
// frame length, 0 when more bytes are needed to tell, -1 for a function code
// whose layout is unknown (the frame then ends at the next silence).
int RequestLength(const uint8_t* bytes, size_t have);

// Decodes a complete frame. False for a bad CRC or a body that does not
// match its function code's layout.
bool DecodeRequest(const uint8_t* frame, size_t length, SlaveRequest* request);

// Replies, each with its CRC.
std::vector<uint8_t> ReadReply(uint8_t address, uint8_t function, const std::vector<uint8_t>& data);
std::vector<uint8_t> WriteReply(uint8_t address, uint8_t function, uint16_t start, uint16_t count);
std::vector<uint8_t> ExceptionReply(uint8_t address, uint8_t function, uint8_t code);

// A single-precision value as the four bytes of its register pair, and back.
void PutFloat(float value, std::vector<uint8_t>* out);
float GetFloat(const uint8_t* bytes);

}  // namespace tarvo::sim
