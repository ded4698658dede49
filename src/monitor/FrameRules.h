#pragma once
// The layouts a frame on the line may have, told by its own bytes: the
// address, the function code and, where the length varies, the byte count
// or the quantity. Requests and replies of functions 3, 4, 6, 16, 102, 103
// and exception replies; another function's frame has no length to find.
//
//   request 3, 4, 103   addr fn start(2) count(2) crc(2)               8
//   reply   3, 4, 103   addr fn bytes(1) data(bytes) crc(2)            5 + bytes
//   request/echo 6      addr 6 register(2) value(2) crc(2)             8
//   request 16, 102     addr fn start(2) count(2) bytes(1) data crc(2) 9 + bytes
//   reply   16, 102     addr fn start(2) count(2) crc(2)               8
//   exception           addr fn|0x80 code crc(2)                       5
//
// Quantities are held to what a frame of at most 256 bytes carries (125
// registers read, 123 written); the module's own functions 102 and 103 move
// 32-bit values, so their start and count are even. Exception codes are the
// standard's 1 to 11. Each rule a random byte fails is a false frame fewer
// in noise.

#include <cstddef>
#include <cstdint>

namespace tarvo {

enum class FrameRole : uint8_t {
    Request,
    Reply,          // a reply or an exception
    RequestOrEcho,  // function 6: its reply repeats the request
    Noise,          // bytes that make no frame
};

struct FrameShape {
    uint16_t length = 0;  // 0: more bytes are needed to know it
    FrameRole role = FrameRole::Request;
};

constexpr size_t kMaxFrameShapes = 2;
constexpr size_t kMaxFrameLength = 256;  // an RTU frame's bound

// The shapes a frame starting at `bytes` may have, judged by the first
// `have` bytes (a rule whose field has not come yet is judged later).
// Writes at most kMaxFrameShapes into `shapes`; returns how many.
size_t FrameShapes(const uint8_t* bytes, size_t have, FrameShape* shapes);

// Whether the last two of `length` bytes are the CRC of those before.
bool CrcMatches(const uint8_t* bytes, size_t length);

}  // namespace tarvo
