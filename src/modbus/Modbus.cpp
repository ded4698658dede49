/*
 * Builds Modbus RTU requests in txFrame_ and checks and interprets replies in rxFrame_.
 * PrepareExchange fixes the target slave and the caller's limits. BuildRequest then checks the
 * function, start and count, and writes the header, body and CRC. It records the request and reply
 * lengths and hands over to the subclass's SendRequest. Once a reply is collected, CheckFrame
 * tests its address, length and CRC, and ParseReply sets the result and the fields that describe
 * the reply.
 */
#include "Modbus.h"

#include <algorithm>

#include "SystemClock.h"

namespace tarvo {
namespace {

bool IsCoilRead(int32_t f) {
    return f == 1 || f == 2;
}
// Functions whose registers carry 32-bit values: even start, even count.
bool IsPairRead(int32_t f) {
    return f == 3 || f == 4 || f == 103;
}
bool IsPairWrite(int32_t f) {
    return f == 16 || f == 102;
}
// User-defined reads (100 ... 110 except the module's 102 and 103) carry
// plain 16-bit registers.
bool IsWordRead(int32_t f) {
    return f >= 100 && f <= 110 && f != 102 && f != 103;
}
bool IsEchoReply(int32_t f) {
    return f == 5 || f == 15 || IsPairWrite(f);
}

uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

struct RequestShape {
    int32_t length = 0;    // request bytes, CRC included
    int32_t expected = 0;  // reply bytes, CRC included
};

// False when the request is refused (odd start or count for a 32-bit
// function, or a function the engine does not know).
bool ShapeOf(int32_t function, uint16_t start, uint16_t count, RequestShape* shape) {
    // Bit 0 of either value makes the request odd: start 4 with count 3 is refused by the 32-bit
    // functions.
    const bool odd = ((start | count) & 1) != 0;
    // Coils pack eight to a byte, rounded up: count 10 gives 2 bytes.
    const int32_t coilBytes = (count + 7) / 8;
    if (IsCoilRead(function)) {
        *shape = {8, 5 + coilBytes};
    } else if (IsPairRead(function)) {
        if (odd) return false;
        *shape = {8, 5 + 2 * count};
    } else if (IsWordRead(function)) {
        *shape = {8, 5 + 2 * count};
    } else if (function == 5) {
        *shape = {8, 8};
    } else if (function == 15) {
        *shape = {9 + coilBytes, 8};
    } else if (IsPairWrite(function)) {
        // A 32-bit write of count 4 sends 9 + 8 = 17 bytes, and its echo reply is 8.
        if (odd) return false;
        *shape = {9 + 2 * count, 8};
    } else {
        return false;
    }
    return true;
}

}  // namespace

// An exception reply without a code would otherwise read as success.
int32_t ExceptionResult(int32_t code) {
    if (code == kExceptionGatewayPath) return kResultGatewayNoPath;
    if (code == kExceptionGatewayTarget) return kResultGatewayNoAnswer;
    // Any other nonzero code becomes the result as it stands, so exception 2 gives result 2.
    return code != 0 ? code : kResultBadFormat;
}

// When no clock is given, a SystemClock is owned here. This works only because ownClock_ is
// declared before clock_, and counterFrequency_ before secondsPerCount_, which is derived from it.
TMODBUS::TMODBUS(ISerialPort* port, uint16_t rxCapacity, uint16_t txCapacity, IClock* clock)
    : ownClock_(clock ? nullptr : std::make_unique<SystemClock>()),
      clock_(clock ? clock : ownClock_.get()),
      counterFrequency_(SystemClock::kCountsPerSecond),
      secondsPerCount_(1.0 / static_cast<double>(counterFrequency_)),
      port_(port),
      txCapacity_(txCapacity),
      rxCapacity_(rxCapacity),
      rxFrame_(rxCapacity),
      txFrame_(txCapacity),
      rawRx_(rxCapacity) {}

TMODBUS::~TMODBUS() = default;

void TMODBUS::ResetReceive() {
    // CollectReply keeps reading only while the result stays kResultInProgress.
    result_ = kResultInProgress;
    received_ = 0;
    replyData_ = nullptr;  // an earlier reply must never pass for this one's
    std::fill(rxFrame_.begin(), rxFrame_.end(), 0);
    std::fill(rawRx_.begin(), rawRx_.end(), 0);
}

void TMODBUS::PrepareExchange(uint8_t targetAddress, ICaller* caller) {
    state_ = kStateIdle;
    targetAddress_ = targetAddress;
    caller_ = caller;
    // Limits are read once per exchange; with no caller they are all 0, which means the master's
    // own time-out and tries.
    limits_ = caller ? caller->Limits() : RequestLimits{};
}

// Returns -1 when not idle or not in the master role, -2 for a refused shape, -4 when a length
// does not fit, and otherwise the request length. The send's own outcome is left in result_ and
// state_.
int32_t TMODBUS::BuildRequest(int32_t function, uint16_t start, uint16_t count) {
    if (state_ != kStateIdle || role_ != kRoleMaster) return -1;
    RequestShape shape;
    if (!ShapeOf(function, start, count, &shape)) {
        expectedLength_ = 0;
        return -2;
    }
    // Both lengths are 8-bit quantities; a reply longer than the RX buffer
    // could not be collected either.
    if (shape.length > txCapacity_ || shape.length > 255 || shape.expected > 255 ||
        shape.expected > rxCapacity_)
        return -4;
    // SendRequest goes ahead only in kStateRequestBuilt, so the state must be set before it is
    // called.
    state_ = kStateRequestBuilt;
    txFrame_[0] = targetAddress_;
    txFrame_[1] = static_cast<uint8_t>(function);
    WriteRequestBody(function, start, count);
    const uint16_t crc = ModbusCrc16(0xFFFF, txFrame_.data(), shape.length - 2);
    txFrame_[shape.length - 2] = static_cast<uint8_t>(crc);  // CRC goes low byte first
    txFrame_[shape.length - 1] = static_cast<uint8_t>(crc >> 8);
    requestLength_ = static_cast<uint8_t>(shape.length);
    expectedLength_ = static_cast<uint8_t>(shape.expected);
    SendRequest();
    return shape.length;
}

// Function 5 writes 0xFF00 for any nonzero count and 0x0000 for zero. For function 15 the coil
// bytes from offset 7 go out as they are. For 32-bit writes, count 4 gives byte count 8, and two
// values are swapped in place.
void TMODBUS::WriteRequestBody(int32_t function, uint16_t start, uint16_t count) {
    uint8_t* tx = txFrame_.data();
    Put16(tx + 2, start);
    if (function == 5) {
        Put16(tx + 4, count != 0 ? 0xFF00 : 0x0000);
        return;
    }
    Put16(tx + 4, count);
    if (function == 15) {
        tx[6] = static_cast<uint8_t>((count + 7) / 8);  // coil bytes are sent as placed
    } else if (IsPairWrite(function)) {
        tx[6] = static_cast<uint8_t>(2 * count);
        SwapBytes32(tx + 7, count / 2);  // caller placed the values in host order
    }
}

// FinishReply maps these returns: -140 to wrong slave, -10 to CRC, -170 and -1 to bad length, and
// 1 means the frame is usable. An exception reply (function | 0x80) skips both length tests and is
// checked by its CRC alone.
int32_t TMODBUS::CheckFrame(int32_t length) {
    if (length < 4) return -170;
    if (length > rxCapacity_) return -1;
    const uint8_t* rx = rxFrame_.data();
    if (rx[0] != txFrame_[0]) return -140;
    const int32_t f = rx[1];
    if (IsPairRead(f) && length != rx[2] + 5) return -1;
    if (IsEchoReply(f) && length != 8) return -1;
    const uint16_t crc = ModbusCrc16(0xFFFF, rx, length - 2);
    // The CRC is sent low byte first, so the received low byte adds to 256 times the high byte.
    if (crc != rx[length - 2] + 256 * rx[length - 1]) return -10;
    return 1;
}

int32_t TMODBUS::ParseReply() {
    state_ = kStateInterpreting;
    const uint8_t* rx = rxFrame_.data();
    requestAddress_ = txFrame_[0];
    requestFunction_ = txFrame_[1];
    // The exception code is taken from byte 2 for every reply and reset to 0 only when the result
    // is kResultOk.
    exceptionCode_ = rx[2];
    replyByteCount_ = 0;
    replyData_ = nullptr;
    int32_t r;
    if (rx[0] != requestAddress_) {
        r = kResultWrongSlave;
    } else if (rx[1] != requestFunction_ && rx[1] != (requestFunction_ | 0x80)) {
        r = kResultWrongFunction;
    } else if (rx[1] & 0x80) {
        r = ExceptionResult(exceptionCode_);
    } else if (IsCoilRead(requestFunction_) || IsPairRead(requestFunction_) ||
               IsWordRead(requestFunction_)) {
        r = ParseRead(requestFunction_);
    } else if (IsEchoReply(requestFunction_)) {
        r = ParseEcho();
    } else {
        r = kResultUnsupported;
    }
    if (r == kResultOk) exceptionCode_ = 0;
    state_ = kStateInterpreted;
    return r;
}

int32_t TMODBUS::ParseRead(int32_t function) {
    startRegister_ = Get16(&txFrame_[2]);
    registerCount_ = Get16(&txFrame_[4]);
    replyByteCount_ = rxFrame_[2];
    replyData_ = rxFrame_.data() + 3;
    // The expected byte count comes from the request's count: 10 coils give 2, and 10 registers
    // give 20. A reply whose byte count differs is refused before any swapping.
    const int32_t bytes = IsCoilRead(function) ? (registerCount_ + 7) / 8 : 2 * registerCount_;
    if (replyByteCount_ != bytes) return kResultBadFormat;
    // Pair reads swap count/2 32-bit values and word reads swap count 16-bit values to host order.
    // Coil bytes stay as received.
    if (IsPairRead(function)) SwapBytes32(replyData_, registerCount_ / 2);
    if (IsWordRead(function)) SwapBytes16(replyData_, registerCount_);
    return kResultOk;
}

int32_t TMODBUS::ParseEcho() {
    // The reply echoes start and quantity (or coil address and value).
    startRegister_ = Get16(&rxFrame_[2]);
    // For function 5 these two words are the coil address and the on/off value, compared with what
    // was sent.
    registerCount_ = Get16(&rxFrame_[4]);
    if (startRegister_ != Get16(&txFrame_[2]) || registerCount_ != Get16(&txFrame_[4]))
        return kResultBadFormat;
    return kResultOk;
}

}  // namespace tarvo
