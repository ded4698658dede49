#pragma once
// What a transaction costs on the wire at a line's rate and character
// format: the characters of the request and of the reply, and the silent
// interval the master keeps before each request. What a measured response
// time has beyond the reply's characters is the module's turnaround and the
// converter's (a USB converter holds received bytes up to its latency timer).

#include <cstdint>

#include "module/BusLine.h"

namespace tarvo {

struct WireTime {
    int requestBytes = 0;
    int replyBytes = 0;
    double requestMs = 0;
    double replyMs = 0;
    double gapMs = 0;  // before the request
    double TotalMs() const { return gapMs + requestMs + replyMs; }
};

// Bits of one character: start, data, parity (none, odd or even), stop.
int LineCharacterBits(const LineFormat& format);

// A read of `valueCount` live values (function 4): an 8-byte request and a
// reply of 5 + 4 × valueCount bytes; the gap as the master keeps it.
WireTime LiveValuesWireTime(const LineFormat& format, uint16_t delayBeforeSendMs,
                            uint8_t valueCount);

// One module's share of a polling round: the gap and the request on the
// wire, then its response as the record measured it (the reply's characters
// and the module's turn-around), ms.
inline double PollTurnMs(const WireTime& wire, double responseMs) {
    return wire.gapMs + wire.requestMs + responseMs;
}

}  // namespace tarvo
