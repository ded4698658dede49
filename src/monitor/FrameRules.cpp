/*
 * Tells from a frame's first bytes which lengths and roles it may have, so that a finder can wait
 * for that many bytes and then check the CRC. FrameShapes picks the function's rule. Reads and
 * writes go through ReadShapes and WriteShapes, while function 6 and exception replies are handled
 * directly. A field that fails its rule drops a shape, a field not yet arrived keeps it, and a
 * length of 0 asks for more bytes.
 */
#include "FrameRules.h"

#include "modbus/Modbus.h"

namespace tarvo {
namespace {

constexpr uint8_t kMaxAddress = 247;
constexpr uint16_t kMaxReadCount = 125;
constexpr uint16_t kMaxWriteCount = 123;
constexpr uint8_t kMaxExceptionCode = 11;

// Exception replies are taken only for these functions; an exception for any other function code
// yields no shape.
bool Known(uint8_t f) {
    return f == 3 || f == 4 || f == 6 || f == 16 || f == 102 || f == 103;
}
bool IsRead(uint8_t f) {
    return f == 3 || f == 4 || f == 103;
}
bool IsWrite(uint8_t f) {
    return f == 16 || f == 102;
}
// The module's functions carry 32-bit values in register pairs.
bool Paired(uint8_t f) {
    return f == 102 || f == 103;
}

uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// Start and count at bytes 2-5 within their bounds; true while not all there.
bool QuantityFits(const uint8_t* b, size_t have, uint8_t f, uint16_t maxCount) {
    if (have < 6) return true;
    const uint16_t count = Get16(b + 4);
    if (count == 0 || count > maxCount) return false;
    return !Paired(f) || ((b[3] | count) & 1) == 0;
}

class Shapes {
  public:
    explicit Shapes(FrameShape* out) : out_(out) {}
    void Add(uint16_t length, FrameRole role) { out_[n_++] = FrameShape{length, role}; }
    size_t Count() const { return n_; }

  private:
    FrameShape* out_;
    size_t n_ = 0;
};

// A broadcast read gets no shape at all. A reply's length comes from its byte count: function 3
// with count byte 4 gives 9, while 103 with count byte 6 is refused as not a multiple of 4.
void ReadShapes(const uint8_t* b, size_t have, uint8_t f, bool replyAddress, Shapes* s) {
    if (replyAddress && QuantityFits(b, have, f, kMaxReadCount)) s->Add(8, FrameRole::Request);
    if (!replyAddress) return;
    if (have < 3) return s->Add(0, FrameRole::Reply);
    // Two bytes a register; four a value of the module's.
    const uint8_t bytes = b[2];
    const uint8_t unit = Paired(f) ? 4 : 2;
    if (bytes != 0 && bytes % unit == 0 && bytes <= 2 * kMaxReadCount)
        s->Add(static_cast<uint16_t>(5 + bytes), FrameRole::Reply);
}

// A write request's byte count must be twice its register count: count 2 needs 4, which gives 13
// bytes. The 8-byte reply is offered alongside while the quantity fits, so each path adds at most
// two shapes.
void WriteShapes(const uint8_t* b, size_t have, uint8_t f, bool replyAddress, Shapes* s) {
    if (QuantityFits(b, have, f, kMaxWriteCount)) {
        if (have < 7) {
            s->Add(0, FrameRole::Request);
        } else if (b[6] == 2 * Get16(b + 4)) {
            s->Add(static_cast<uint16_t>(9 + b[6]), FrameRole::Request);
        }
        if (replyAddress) s->Add(8, FrameRole::Reply);
    }
}

}  // namespace

size_t FrameShapes(const uint8_t* b, size_t have, FrameShape* shapes) {
    Shapes s(shapes);
    // No bytes, or an address above 247, is no frame. A lone address byte could still start a
    // request of any length.
    if (have == 0 || b[0] > kMaxAddress) return 0;
    // Address 0 is a broadcast: a write, never answered.
    const bool replyAddress = b[0] != 0;
    if (have < 2) {
        s.Add(0, FrameRole::Request);
        return s.Count();
    }
    const uint8_t f = b[1];
    if ((f & 0x80) != 0) {
        if (!replyAddress || !Known(f & 0x7F)) return 0;
        if (have < 3 || (b[2] >= 1 && b[2] <= kMaxExceptionCode)) s.Add(5, FrameRole::Reply);
        return s.Count();
    }
    if (IsRead(f)) {
        ReadShapes(b, have, f, replyAddress, &s);
    } else if (IsWrite(f)) {
        WriteShapes(b, have, f, replyAddress, &s);
    } else if (f == 6) {
        s.Add(8, replyAddress ? FrameRole::RequestOrEcho : FrameRole::Request);
    }
    return s.Count();
}

bool CrcMatches(const uint8_t* bytes, size_t length) {
    if (length < 4) return false;
    // The CRC is seeded with 0xFFFF, runs over all but the last two bytes, and is stored low byte
    // first.
    const uint16_t crc = ModbusCrc16(0xFFFF, bytes, length - 2);
    return bytes[length - 2] == static_cast<uint8_t>(crc) &&
           bytes[length - 1] == static_cast<uint8_t>(crc >> 8);
}

}  // namespace tarvo
