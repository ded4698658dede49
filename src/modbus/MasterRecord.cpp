// What the master writes into its transaction record: each transaction when
// it ends, the bytes it throws away, and link events. Runs on the polling
// path under the master's lock: nothing here allocates.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "ModbusMaster.h"

namespace tarvo {
namespace {

// Rounds to the nearest microsecond, so 1.25 s gives 1250000.
int64_t Micros(double seconds) {
    return std::llround(seconds * 1e6);
}

// Functions whose recorded values come from the request's own bytes rather than from the reply.
bool IsPairWrite(uint8_t function) {
    return function == 16 || function == 102;
}

// A 32-bit value as the request carries it: high byte first.
float WireFloat(const uint8_t* p) {
    // Big-endian, so bytes 3F 80 00 00 give the bits of 1.0f.
    const uint32_t bits = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

// Takes how long ago `seconds` was on the steady clock off the wall clock now: with the steady
// clock at 100.0 and seconds 99.5, the result is wall now less 500000 µs.
int64_t TModbusMaster::WallMicrosAt(double seconds) {
    const int64_t wall = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    return wall - (Micros(clock_->NowSeconds()) - Micros(seconds));
}

int64_t TModbusMaster::TransactionWallMicrosAt(double seconds) {
    // The offset is reused for one second after it was taken and taken again when time goes back
    // before it, so a transaction at 10.7 uses the one from 10.0 while one at 11.0 takes a new
    // one.
    if (seconds < wallOffsetAt_ || seconds - wallOffsetAt_ >= 1.0) {
        wallOffsetAt_ = seconds;
        wallOffsetMicros_ = WallMicrosAt(seconds) - Micros(seconds);
    }
    return Micros(seconds) + wallOffsetMicros_;
}

RecordLink TModbusMaster::LinkOfPort() const {
    // Delimited frames mean Modbus TCP; otherwise a link that holds late replies is RTU over TCP,
    // and anything else is serial.
    if (port_->DelimitsFrames()) return RecordLink::ModbusTcp;
    return port_->HoldsLateReplies() ? RecordLink::RtuTcp : RecordLink::Serial;
}

void TModbusMaster::RecordValues(TransactionRecord* r) const {
    // Each value spans two registers, so a count of 6 gives 3 values, capped at kRecordValues.
    const int pairs = r->count / 2;
    // Pair writes that were sent take their values from the request, 4 bytes each from byte 7, so
    // three values start at bytes 7, 11 and 15.
    if (IsPairWrite(r->function) && sends_ > 0) {
        r->valueCount = static_cast<uint8_t>(std::min(pairs, kRecordValues));
        for (int i = 0; i < r->valueCount; ++i)
            r->values[i] = WireFloat(txFrame_.data() + 7 + 4 * i);
    } else if (result_ == kResultOk && replyData_ != nullptr &&
               (r->function == 3 || r->function == 4 || r->function == 103)) {
        // The reply's values, already in host order.
        r->valueCount = static_cast<uint8_t>(std::min(pairs, kRecordValues));
        std::memcpy(r->values, replyData_, sizeof(float) * r->valueCount);
    }
}

void TModbusMaster::RecordExchange(int32_t function, uint16_t start, uint16_t count,
                                   double startedAt) {
    TransactionRecord r;
    r.kind = RecordKind::Transaction;
    r.slave = targetAddress_;
    r.function = static_cast<uint8_t>(function);
    r.start = start;
    r.count = count;
    r.result = result_;
    r.background = Background();
    r.link = LinkOfPort();
    // Three sends make 2 retries; nothing sent gives 0.
    r.retries = sends_ > 0 ? static_cast<uint8_t>(sends_ - 1) : 0;
    // Timed from the first send, or from the transaction's start when nothing went out.
    const double at = sends_ > 0 ? firstSendAt_ : startedAt;
    r.monoMicros = Micros(at);
    r.wallMicros = TransactionWallMicrosAt(at);
    // The time between the first and the last send, which the retries took.
    if (sends_ > 0) r.sendOffsetMicros = static_cast<int32_t>(Micros(lastSendAt_ - firstSendAt_));
    if (replyComplete_ && sends_ > 0)
        r.responseMicros = static_cast<int32_t>(Micros(replyAt_ - lastSendAt_));
    // Exception codes share the result codes' space: only a checked reply
    // with the exception bit carried the code (a gateway's two have results
    // of their own).
    if (replyChecked_ && (rxFrame_[1] & 0x80) && exceptionCode_ != 0 &&
        (result_ == exceptionCode_ || IsGatewayResult(result_)))
        r.exception = static_cast<uint8_t>(exceptionCode_);
    RecordValues(&r);
    const uint8_t* request = txFrame_.data();
    uint8_t masked[256];  // any request (its length is 8 bits); nothing allocated here
    // A secret request is recorded from a masked copy, and its values are zeroed so the secret
    // does not reach the record as numbers either.
    if (sends_ > 0 && SecretRequest()) {
        std::memcpy(masked, request, requestLength_);
        MaskSecret(masked, requestLength_);
        request = masked;
        r.masked = true;
        std::fill(std::begin(r.values), std::end(r.values), 0.0f);
    }
    // Without a send, neither request nor reply bytes are recorded.
    record_.Write(r, request, sends_ > 0 ? requestLength_ : 0, rawRx_.data(),
                  sends_ > 0 ? received_ : 0);
}

void TModbusMaster::RecordDiscarded(const uint8_t* bytes, int count, int32_t fault) {
    if (count <= 0) return;
    TransactionRecord r;
    r.kind = RecordKind::Discarded;
    // The first discarded byte is kept as the slave, as if it began a frame.
    r.slave = count > 0 ? bytes[0] : 0;
    r.result = fault;
    r.background = Background();
    r.link = LinkOfPort();
    const double now = clock_->NowSeconds();
    r.monoMicros = Micros(now);
    r.wallMicros = TransactionWallMicrosAt(now);
    record_.Write(r, nullptr, 0, bytes, static_cast<size_t>(count));
}

void TModbusMaster::RecordLinkEvent(LinkEvent event, int32_t baudRate, int16_t latencyMs,
                                    int16_t usbTty) {
    TransactionRecord r;
    r.kind = RecordKind::LinkEvent;
    r.event = event;
    r.baudRate = baudRate;
    r.latencyMs = latencyMs;
    r.usbTty = usbTty;
    r.link = LinkOfPort();
    const double now = clock_->NowSeconds();
    r.monoMicros = Micros(now);
    // Reads the wall clock afresh instead of going through the cached transaction offset.
    r.wallMicros = WallMicrosAt(now);
    record_.Write(r, nullptr, 0, nullptr, 0);
}

// Marks in the record that the port was closed so that it can be opened again.
void TModbusMaster::PortClosedForReopen() {
    RecordLinkEvent(LinkEvent::PortClosed);
}

}  // namespace tarvo
