/*
 * Builds the entries from the frames the frame finder hands over: Take sorts each frame by its
 * role and whether it answers the request held in pending_, and each path ends by passing one
 * HeardEntry to sink_. At most one request waits at a time; whatever ends it emits the entry with
 * a result: a matching reply, damaged noise, a newer request, Idle past the wait, or Finish.
 * Records are built from the request's bytes, and Judge then checks the reply against them and
 * takes its values. Idle expects the same clock as the frames' timestamps.
 */
#include "ExchangePairer.h"

#include <algorithm>
#include <cstring>

#include "modbus/Modbus.h"

namespace tarvo {
namespace {

// Shortest request a damaged frame in the noise could have been.
constexpr size_t kShortestRequest = 8;

// Big-endian: bytes 0x00 0x2A give 42.
uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// A 32-bit value as a frame carries it: high byte first.
float WireFloat(const uint8_t* p) {
    // Copying the bits with memcpy reads them as an IEEE float without aliasing; 3F 80 00 00 gives
    // 1.0.
    const uint32_t bits = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// These functions carry their values in the reply; the writes below carry them in the request.
bool IsRead(uint8_t f) {
    return f == 3 || f == 4 || f == 103;
}
bool IsWrite(uint8_t f) {
    return f == 16 || f == 102;
}

void TakeValues(const uint8_t* data, int pairs, TransactionRecord* r) {
    // A negative count gives no values, and pairs beyond kRecordValues are dropped.
    r->valueCount = static_cast<uint8_t>(std::clamp(pairs, 0, kRecordValues));
    for (int i = 0; i < r->valueCount; ++i) r->values[i] = WireFloat(data + 4 * i);
}

// The registers a request names, and the values a write carries.
TransactionRecord RequestRecord(const HeardFrame& request) {
    const uint8_t* b = request.bytes.data();
    TransactionRecord r;
    r.kind = RecordKind::Transaction;
    r.slave = b[0];
    r.function = b[1];
    r.start = Get16(b + 2);
    r.monoMicros = request.lastMicros;
    // Function 6 names one register and carries its raw 16-bit value in the place of the count,
    // kept as a float.
    if (r.function == 6) {
        r.count = 1;
        r.values[0] = Get16(b + 4);
        r.valueCount = 1;
    } else {
        r.count = Get16(b + 4);
    }
    // A write's values follow address, function, start, count and byte count, from byte 7; 4
    // registers give 2 values. Function 6 is not a write here, so its value stays.
    if (IsWrite(r.function)) TakeValues(b + 7, r.count / 2, &r);
    return r;
}

// What the reply says of the request it answers: the master's result.
int32_t Judge(const HeardFrame& reply, TransactionRecord* r) {
    const uint8_t* b = reply.bytes.data();
    // An exception reply carries its code in byte 2 and no values.
    if (b[1] & 0x80) {
        r->exception = b[2];
        return ExceptionResult(b[2]);
    }
    if (IsRead(r->function)) {
        // A read's byte count must be 2 per register: 4 registers need 8, and the values start at
        // byte 3.
        if (b[2] != 2 * r->count) return kResultBadFormat;
        TakeValues(b + 3, r->count / 2, r);
        return kResultOk;
    }
    // A write's reply repeats its start and count. A function-6 reply reaches here only as the
    // exact echo, so it is OK.
    if (IsWrite(r->function) && (Get16(b + 2) != r->start || Get16(b + 4) != r->count))
        return kResultBadFormat;
    return kResultOk;
}

// A reply with no request: what it says by itself (a read's registers are
// not in it).
TransactionRecord ReplyRecord(const HeardFrame& reply) {
    const uint8_t* b = reply.bytes.data();
    TransactionRecord r;
    r.kind = RecordKind::Transaction;
    r.heard = HeardAs::ReplyOnly;
    r.slave = b[0];
    // The exception bit is masked so the function reads as the request's.
    r.function = b[1] & 0x7F;
    r.monoMicros = reply.lastMicros;
    if (b[1] & 0x80) {
        r.exception = b[2];
        r.result = ExceptionResult(b[2]);
    } else if (IsWrite(r.function)) {
        r.start = Get16(b + 2);
        r.count = Get16(b + 4);
    }
    return r;
}

// Whether noise may hold a damaged request: as long as one, and starting
// as one does.
bool MayHoldRequest(const HeardFrame& noise) {
    // FrameShapes gets only the first two bytes, so it says whether the head can begin a request
    // at all.
    if (noise.bytes.size() < kShortestRequest) return false;
    FrameShape shapes[kMaxFrameShapes];
    const size_t count = FrameShapes(noise.bytes.data(), 2, shapes);
    return count > 0 && (noise.bytes[1] & 0x80) == 0;
}

}  // namespace

bool ExchangePairer::Awaited(uint8_t* address, uint8_t* function) const {
    if (!pending_) return false;
    *address = pending_->bytes[0];
    *function = pending_->bytes[1];
    return true;
}

bool ExchangePairer::Answers(const HeardFrame& frame) const {
    if (!pending_ || frame.bytes.size() < 2) return false;
    const std::vector<uint8_t>& q = pending_->bytes;
    // The exception bit is masked, so an exception reply still answers its request.
    if (frame.bytes[0] != q[0] || (frame.bytes[1] & 0x7F) != q[1]) return false;
    // Function 6 answers with its request repeated.
    return frame.role != FrameRole::RequestOrEcho || frame.bytes == q;
}

void ExchangePairer::Take(HeardFrame&& frame) {
    if (frame.role == FrameRole::Noise) return TakeNoise(std::move(frame));
    // A RequestOrEcho frame that does not repeat the pending request exactly counts as a new
    // request.
    const bool echo = frame.role == FrameRole::RequestOrEcho && Answers(frame);
    if (frame.role == FrameRole::Reply || echo) return TakeReply(std::move(frame));
    TakeRequest(std::move(frame));
}

void ExchangePairer::TakeRequest(HeardFrame&& request) {
    // The request it overtakes is emitted as a timeout first, so entries keep the line's order.
    Unanswered();
    if (request.bytes[0] != 0) {
        pending_ = std::move(request);
        return;
    }
    // A broadcast: done once sent.
    HeardEntry entry{RequestRecord(request), std::move(request.bytes), {}};
    entry.record.heard = HeardAs::Exchange;
    sink_(std::move(entry));
}

void ExchangePairer::TakeReply(HeardFrame&& reply) {
    // An unmatched reply leaves the pending request waiting.
    if (!Answers(reply)) {
        sink_(HeardEntry{ReplyRecord(reply), {}, std::move(reply.bytes)});
        return;
    }
    HeardEntry entry{RequestRecord(*pending_), std::move(pending_->bytes), {}};
    TransactionRecord& r = entry.record;
    r.heard = HeardAs::Exchange;
    r.result = Judge(reply, &r);
    // The time runs from the request's last byte to the reply's last: 1,000,000 and 1,012,500 give
    // 12,500 µs. Negative spans give 0, huge ones INT32_MAX. lastMicros is read before the reset
    // below.
    r.responseMicros = static_cast<int32_t>(
        std::clamp<int64_t>(reply.lastMicros - pending_->lastMicros, 0, INT32_MAX));
    pending_.reset();
    entry.reply = std::move(reply.bytes);
    sink_(std::move(entry));
}

void ExchangePairer::TakeNoise(HeardFrame&& noise) {
    const std::vector<uint8_t>& b = noise.bytes;
    if (pending_ && b.size() >= 2 && b[0] == pending_->bytes[0] &&
        (b[1] & 0x7F) == pending_->bytes[1]) {
        // The awaited reply, damaged.
        HeardEntry entry{RequestRecord(*pending_), std::move(pending_->bytes), b};
        entry.record.heard = HeardAs::Exchange;
        entry.record.result = kResultCrc;
        pending_.reset();
        sink_(std::move(entry));
        return;
    }
    // A damaged request after the one waiting: that one was not answered.
    if (MayHoldRequest(noise)) Unanswered();
    HeardEntry entry;
    entry.record.kind = RecordKind::Discarded;
    entry.record.heard = HeardAs::Noise;
    entry.record.slave = b[0];
    // Noise is stamped at its first byte, whereas transactions are stamped at their last.
    entry.record.monoMicros = noise.firstMicros;
    entry.reply = std::move(noise.bytes);
    sink_(std::move(entry));
}

void ExchangePairer::Unanswered() {
    if (!pending_) return;
    HeardEntry entry{RequestRecord(*pending_), std::move(pending_->bytes), {}};
    entry.record.heard = HeardAs::RequestOnly;
    entry.record.result = kResultTimeout;
    pending_.reset();
    sink_(std::move(entry));
}

void ExchangePairer::Idle(int64_t micros) {
    // The wait counts from the request's last byte.
    if (pending_ && micros - pending_->lastMicros >= kReplyWaitMicros) Unanswered();
}

void ExchangePairer::Finish() {
    Unanswered();
}

}  // namespace tarvo
