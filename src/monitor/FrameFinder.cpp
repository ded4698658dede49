/*
 * Splits the timestamped bytes heard on a line into frames: Feed queues them, and Next carves
 * frames from the front of the queue. Each position caches the shapes FrameShapes allows there,
 * which of them pass the CRC, and in need the length at which it must be judged again. Decide
 * prefers the role set by ExpectReply, or else a request, and bytes fitting no frame move one at a
 * time into a noise run. That run is handed out before the frame that follows it, which waits in
 * ready_. Idle and Flush set ended_, after which a partial frame is no longer waited for.
 */
#include "FrameFinder.h"

#include <algorithm>

#include "modbus/Modbus.h"

namespace tarvo {

// Every byte of a chunk shares the chunk's time, and new bytes mean the line is no longer ended.
void FrameFinder::Feed(const uint8_t* bytes, size_t length, int64_t micros) {
    if (length == 0) return;
    ended_ = false;
    lastMicros_ = micros;
    for (size_t i = 0; i < length; ++i) {
        Position p;
        p.value = bytes[i];
        p.micros = micros;
        bytes_.push_back(p);
    }
}

void FrameFinder::Idle(int64_t micros) {
    if (!bytes_.empty() && micros - lastMicros_ >= kStaleMicros) ended_ = true;
}

void FrameFinder::Flush() {
    ended_ = true;
}

void FrameFinder::Reset() {
    bytes_.clear();
    noise_ = HeardFrame{};
    haveReady_ = false;
    ended_ = false;
    expecting_ = false;
}

void FrameFinder::ExpectReply(uint8_t address, uint8_t function) {
    expecting_ = true;
    expectedAddress_ = address;
    expectedFunction_ = function;
}

bool FrameFinder::CrcAt(size_t at, size_t length) const {
    uint16_t crc = 0xFFFF;
    // The CRC covers all but the last two bytes and is sent low byte first: an 8-byte frame
    // compares the CRC of bytes 0 to 5 with bytes 6 and 7.
    for (size_t i = 0; i + 2 < length; ++i) crc = ModbusCrc16(crc, &bytes_[at + i].value, 1);
    return bytes_[at + length - 2].value == static_cast<uint8_t>(crc) &&
           bytes_[at + length - 1].value == static_cast<uint8_t>(crc >> 8);
}

void FrameFinder::Judge(size_t at) {
    const size_t have = std::min(bytes_.size() - at, kMaxFrameLength);
    // The rules read no further than the byte count of a write (byte 6).
    uint8_t head[7];
    const size_t headLength = std::min(have, sizeof head);
    for (size_t i = 0; i < headLength; ++i) head[i] = bytes_[at + i].value;
    Position& p = bytes_[at];
    p.count = static_cast<uint8_t>(FrameShapes(head, headLength, p.shapes.data()));
    p.need = 0;
    for (size_t i = 0; i < p.count; ++i) {
        const uint16_t length = p.shapes[i].length;
        const bool complete = length != 0 && length <= have;
        p.valid[i] = complete && CrcAt(at, length);
        if (complete) continue;
        // Judged again as soon as the shortest shape still open is whole (a
        // length still unknown is told by the next byte), so that a request
        // is not held back until a longer reply it might be has come.
        const uint16_t due = length != 0 ? length : static_cast<uint16_t>(have + 1);
        // With shape lengths 8 and unknown and 5 bytes held, due is 8 and 6, so need becomes 6.
        p.need = p.need == 0 ? due : std::min(p.need, due);
    }
}

void FrameFinder::JudgeDue() {
    for (size_t at = 0; at < bytes_.size(); ++at) {
        const Position& p = bytes_[at];
        // Only positions whose due length has now arrived are judged again.
        if (p.need != 0 && p.need <= bytes_.size() - at) Judge(at);
    }
}

FrameFinder::Verdict FrameFinder::Decide(FrameShape* shape, FrameShape* fallback) const {
    const Position& p = bytes_.front();
    // A frame that may be the awaited reply is; anything else is first
    // taken for a request.
    const uint8_t function = bytes_.size() > 1 ? bytes_[1].value & 0x7F : 0;
    const bool replyAwaited =
        expecting_ && p.value == expectedAddress_ && function == expectedFunction_;
    const FrameRole preferred = replyAwaited ? FrameRole::Reply : FrameRole::Request;
    auto fits = [preferred](FrameRole role) {
        return role == preferred || role == FrameRole::RequestOrEcho;
    };
    bool waitPreferred = false, waitAny = false;
    fallback->length = 0;
    for (size_t i = 0; i < p.count; ++i) {
        // A shape is still open when its length is unknown or more bytes than are held.
        const bool pending = p.shapes[i].length == 0 || p.shapes[i].length > bytes_.size();
        if (pending) {
            waitAny = true;
            waitPreferred = waitPreferred || fits(p.shapes[i].role);
            continue;
        }
        if (!p.valid[i]) continue;
        // The first valid shape of a fitting role wins at once; a valid shape of another role is
        // kept as the fallback, and the last one found is used.
        if (fits(p.shapes[i].role)) {
            *shape = p.shapes[i];
            return Verdict::Frame;
        }
        *fallback = p.shapes[i];
    }
    // The fallback is used only once no preferred shape can still complete, or the line has ended.
    if (waitPreferred && !ended_) return Verdict::Wait;
    if (fallback->length != 0) {
        *shape = *fallback;
        return Verdict::Frame;
    }
    return waitAny && !ended_ ? Verdict::Wait : Verdict::NotAFrame;
}

size_t FrameFinder::ValidFrameAfterStart() const {
    // Position 0 is the start itself, so 0 can mean none.
    for (size_t at = 1; at < bytes_.size(); ++at) {
        const Position& p = bytes_[at];
        for (size_t i = 0; i < p.count; ++i)
            if (p.valid[i]) return at;
    }
    return 0;
}

void FrameFinder::Take(const FrameShape& shape, HeardFrame* frame) {
    frame->bytes.clear();
    frame->role = shape.role;
    // The frame is stamped at its first byte's time and its last byte's time.
    frame->firstMicros = bytes_.front().micros;
    for (size_t i = 0; i < shape.length; ++i) {
        frame->bytes.push_back(bytes_.front().value);
        frame->lastMicros = bytes_.front().micros;
        bytes_.pop_front();
    }
}

void FrameFinder::DropOne() {
    const Position& p = bytes_.front();
    if (noise_.bytes.empty()) noise_.firstMicros = p.micros;
    noise_.bytes.push_back(p.value);
    noise_.lastMicros = p.micros;
    noise_.role = FrameRole::Noise;
    bytes_.pop_front();
}

bool FrameFinder::TakeNoise(HeardFrame* frame) {
    if (noise_.bytes.empty()) return false;
    *frame = std::move(noise_);
    noise_ = HeardFrame{};
    return true;
}

bool FrameFinder::Next(HeardFrame* frame) {
    if (haveReady_) {
        haveReady_ = false;
        *frame = std::move(ready_);
        return true;
    }
    JudgeDue();
    while (!bytes_.empty()) {
        // Long garbage is delivered in runs of kMaxNoiseRun bytes rather than held without end.
        if (noise_.bytes.size() >= kMaxNoiseRun) return TakeNoise(frame);
        FrameShape shape, fallback;
        Verdict verdict = Decide(&shape, &fallback);
        if (verdict == Verdict::Wait) {
            // A whole frame further on: what waits here is no frame, unless
            // a shorter one ends before it.
            const size_t next = ValidFrameAfterStart();
            if (next == 0) return false;
            // The fallback is taken only if it ends at or before the next valid frame: with length
            // 8 and that frame at position 8, it is taken.
            if (fallback.length != 0 && fallback.length <= next) {
                shape = fallback;
                verdict = Verdict::Frame;
            }
        }
        if (verdict == Verdict::Frame) {
            if (noise_.bytes.empty()) {
                Take(shape, frame);
                return true;
            }
            // The noise goes out first and the frame follows on the next call, in line order.
            Take(shape, &ready_);
            haveReady_ = true;
            return TakeNoise(frame);
        }
        // When the start is no frame, its first byte joins the noise and the search resumes one
        // byte on.
        DropOne();
    }
    // A trailing noise run is handed out only once the line has ended, so that later bytes can
    // still join it.
    return ended_ && TakeNoise(frame);
}

}  // namespace tarvo
