#include "WireTime.h"

#include <algorithm>

namespace tarvo {
namespace {

constexpr int kReadRequestBytes = 8;   // address, function, start, count, CRC
constexpr int kReadReplyOverhead = 5;  // address, function, byte count, CRC

}  // namespace

int LineCharacterBits(const LineFormat& format) {
    return 1 + format.dataBits + (format.parity == Parity::None ? 0 : 1) + format.stopBits;
}

WireTime LiveValuesWireTime(const LineFormat& format, uint16_t delayBeforeSendMs,
                            uint8_t valueCount) {
    WireTime t;
    const double charMs =
        LineCharacterBits(format) * 1000.0 / std::max<uint32_t>(format.baudRate, 1);
    t.requestBytes = kReadRequestBytes;
    t.replyBytes = kReadReplyOverhead + 4 * valueCount;
    t.requestMs = t.requestBytes * charMs;
    t.replyMs = t.replyBytes * charMs;
    // The master's interval: 3.5 characters counted as data bits + stop-bits
    // code + 2, plus 1 ms, at least the delay before send, whole ms.
    const int stopCode = StopBitsPortCode(format.stopBits);
    const double gap =
        (format.dataBits + stopCode + 2) * 3500.0 / std::max<uint32_t>(format.baudRate, 1) + 1;
    t.gapMs = std::max(static_cast<int>(gap), static_cast<int>(delayBeforeSendMs));
    return t;
}

}  // namespace tarvo
