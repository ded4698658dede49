#pragma once
// One entry of the master's transaction record: a transaction as it went on
// the line (foreground or polling), bytes thrown away as no answer, or an
// event of the link. Plain data: the record is written on the polling path
// and copied out by readers, so nothing here allocates.

#include <cstdint>

namespace tarvo {

enum class RecordKind : uint8_t {
    Transaction,  // a request and what came of it
    Discarded,    // bytes that answered nothing (a late reply, noise, a damaged try)
    LinkEvent,    // the port or the link changed
};

// Link events, pushed by whoever sees them (the master, the port's opening,
// the window's watch of the port and the link, a network link).
enum class LinkEvent : uint8_t {
    None,
    PortOpened,  // baudRate and the converter's latency timer are set
    PortClosed,
    LinkLost,  // no valid live value for longer than the limit ("通讯中断")
    LinkBack,
    PortVanished,  // the port's device went away (a converter pulled out)
    PortReturned,
    Reconnecting,  // a network link lost its connection and tries again
    Reconnected,
    // A gateway's connection made anew after an unanswered request, so that
    // its reply, held back somewhere, cannot come in for the next one's.
    Renewed,
    // A line monitor began (baudRate and latencyMs as for PortOpened) and
    // ended listening to a line another master drives.
    ListenStarted,
    ListenStopped,
};

// What an entry went over: the frames it keeps are RTU frames in every case,
// but a Modbus TCP link put no CRC on the wire (the master's frames get one
// computed for them).
enum class RecordLink : uint8_t { Serial, RtuTcp, ModbusTcp };

// What a line monitor heard on a line another master drives: a request and
// its reply, a request nobody answered, a reply to no request it heard, or
// bytes that make no frame. The master's own entries are NotHeard.
enum class HeardAs : uint8_t { NotHeard, Exchange, RequestOnly, ReplyOnly, Noise };

// How a record ended, for filters, statistics and the fronts' texts.
enum class RecordOutcome : uint8_t {
    Ok,
    Timeout,
    CrcError,
    FrameError,  // a complete reply of the wrong length, function, slave or format
    Exception,   // the module answered with an exception code
    LateDiscarded,
    Cancelled,        // "取消"
    Ended,            // cut by the end of the run (the closing window's abort)
    LinkClosed,       // the port was closed, or a gateway ended its connection
    GatewayNoPath,    // a gateway's exception 0x0A: it cannot reach the module
    GatewayNoAnswer,  // a gateway's exception 0x0B: the module behind it is silent
    Other,            // nothing sent (request refused)
    NoReply,          // heard: a request nobody answered
    NoRequest,        // heard: a reply to no request heard
    Noise,            // heard: bytes that make no frame
    Event,            // a link event
};

// Values kept in the entry itself: a live-value poll of a module with eight
// channels reads ten, so its first four are kept; the frames hold them all.
constexpr int kRecordValues = 4;
// Times not known (no reply, no converter latency timer).
constexpr int32_t kNoTime = -1;

struct TransactionRecord {
    uint64_t sequence = 0;         // 1, 2, ... in the order entries were written
    int64_t monoMicros = 0;        // master's monotonic clock: the first request's last byte left
    int64_t wallMicros = 0;        // the same moment on the wall clock, µs since 1970 (UTC)
    int32_t sendOffsetMicros = 0;  // from monoMicros to the last re-send's last byte
    // From the last byte of the (last) request to the last byte of the reply.
    int32_t responseMicros = kNoTime;
    int32_t result = 0;  // the master's result code (discarded: the try's fault, or 0)
    uint16_t start = 0;  // first register
    uint16_t count = 0;  // registers
    float values[kRecordValues] = {};  // read (a success) or written, host order
    uint8_t valueCount = 0;
    uint8_t slave = 0;
    uint8_t function = 0;
    uint8_t retries = 0;    // re-sends of the request
    uint8_t exception = 0;  // the code of an exception reply, else 0
    RecordKind kind = RecordKind::Transaction;
    LinkEvent event = LinkEvent::None;
    bool background = false;  // the polling thread's
    // A secret value written (an access code): `values` and the request's
    // value bytes are zeroed, its CRC made again.
    bool masked = false;
    RecordLink link = RecordLink::Serial;
    HeardAs heard = HeardAs::NotHeard;
    // Link events: the rate a port was opened at and its USB converter's
    // latency timer (ms, kNoTime when it has none) and ttyUSB number (-1).
    int32_t baudRate = 0;
    int16_t latencyMs = kNoTime;
    int16_t usbTty = -1;
    // The frames in the ring's byte store: the request, then the reply (or
    // the discarded bytes), from position `framesAt`.
    uint64_t framesAt = 0;
    uint16_t requestLength = 0;
    uint16_t replyLength = 0;
};

RecordOutcome OutcomeOf(const TransactionRecord& record);
// Whether a filter of errors shows it: every outcome but success, and the
// events of a link gone (lost, vanished, reconnecting).
bool IsErrorRecord(const TransactionRecord& record);

}  // namespace tarvo
