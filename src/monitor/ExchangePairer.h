#pragma once
// Pairs the frames heard on a line into exchanges: a reply belongs to the
// request just before it with the same address and function (an echo of a
// function-6 write repeats it byte for byte). A request the next request
// overtakes went unanswered; a reply with no such request, and noise, are
// entries of their own. A damaged reply (noise that begins with the
// awaited reply's address and function) ends its request as a CRC error.
// Broadcasts (address 0) expect no reply.
//
// Entries carry the record's fields as the master writes them for its own
// transactions: function, registers, values, the response time from the
// request's last byte to the reply's last byte, the result.

#include <cstdint>
#include <functional>
#include <optional>

#include "HeardEntry.h"
#include "HeardFrame.h"

namespace tarvo {

class ExchangePairer {
  public:
    // A request waits this long for its reply before it counts as
    // unanswered, when nothing else is heard meanwhile, µs.
    static constexpr int64_t kReplyWaitMicros = 3000000;

    using Sink = std::function<void(HeardEntry&&)>;
    explicit ExchangePairer(Sink sink) : sink_(std::move(sink)) {}

    void Take(HeardFrame&& frame);
    // Nothing was heard until `micros`.
    void Idle(int64_t micros);
    // The end of listening: a request still waiting went unanswered.
    void Finish();
    // The reply the request under way awaits; false when none.
    bool Awaited(uint8_t* address, uint8_t* function) const;

  private:
    void TakeReply(HeardFrame&& reply);
    void TakeRequest(HeardFrame&& request);
    void TakeNoise(HeardFrame&& noise);
    bool Answers(const HeardFrame& frame) const;
    void Unanswered();

    Sink sink_;
    std::optional<HeardFrame> pending_;
};

}  // namespace tarvo
