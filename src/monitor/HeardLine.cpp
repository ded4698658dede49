/*
 * Joins the frame finder to the pairing. Each frame found is shown to the observer and then handed
 * to the pairing. The pairing's awaited reply is passed back to the finder before the next frame
 * is judged.
 */
#include "HeardLine.h"

namespace tarvo {

HeardLine::HeardLine(ExchangePairer::Sink sink, FrameSeen seen)
    : pairer_(std::move(sink)), seen_(std::move(seen)) {}

void HeardLine::Feed(const uint8_t* bytes, size_t length, int64_t micros) {
    finder_.Feed(bytes, length, micros);
    Drain();
}

void HeardLine::Idle(int64_t micros) {
    finder_.Idle(micros);
    Drain();
    pairer_.Idle(micros);
}

void HeardLine::Finish() {
    // Held bytes are judged and drained before the pairing ends, so they can still answer a
    // waiting request.
    finder_.Flush();
    Drain();
    pairer_.Finish();
}

void HeardLine::Drain() {
    HeardFrame frame;
    while (finder_.Next(&frame)) {
        if (seen_) seen_(frame);
        pairer_.Take(std::move(frame));
        uint8_t address = 0, function = 0;
        if (pairer_.Awaited(&address, &function))
            finder_.ExpectReply(address, function);
        else
            finder_.ExpectNoReply();
    }
}

}  // namespace tarvo
