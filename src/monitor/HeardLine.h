#pragma once
// A line's bytes made into what a monitor writes down: the frame finder and
// the pairing together, the finder told which reply the pairing awaits
// (FrameFinder::ExpectReply). Bytes and their times in, entries out.

#include <functional>

#include "ExchangePairer.h"
#include "FrameFinder.h"

namespace tarvo {

class HeardLine {
  public:
    // `seen` (may be empty) is told of each frame and run of noise as it is
    // found, before the pairing takes it.
    using FrameSeen = std::function<void(const HeardFrame&)>;
    explicit HeardLine(ExchangePairer::Sink sink, FrameSeen seen = {});

    void Feed(const uint8_t* bytes, size_t length, int64_t micros);
    // Nothing came until `micros`.
    void Idle(int64_t micros);
    // The end: what is held is judged, a request still waiting unanswered.
    void Finish();

  private:
    void Drain();

    FrameFinder finder_;
    ExchangePairer pairer_;
    FrameSeen seen_;
};

}  // namespace tarvo
