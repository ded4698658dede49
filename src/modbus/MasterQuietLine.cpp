// Keeping a late reply from being taken for the next request's answer.
// After a transaction without a clean answer, the next request waits until
// the line has been silent long enough, and every byte that arrives before
// a request is sent is thrown away (and logged for a window's transaction).
#include <algorithm>
#include <array>

#include "ModbusMaster.h"

namespace tarvo {
namespace {

// A reply later than this is not waited for any more.
constexpr double kLatestReplySeconds = 10.0;

}  // namespace

bool TModbusMaster::WaitQuietLine() {
    if (!lineSuspect_) return true;
    // An unanswered request's reply may come as late as the lateness already
    // seen from this module, and that request's time-out beyond that;
    // otherwise only the rest of a damaged reply or noise can follow. A late
    // reply of another slave carries its own address and is refused as such,
    // so a request to another address (a scan) need not wait for it.
    const double timeout = timeoutMs_.load() / 1000.0;
    const bool sameSlave = replyDue_ && dueAddress_ == targetAddress_;
    const double silence = sameSlave ? dueTimeoutMs_ / 1000.0 + lateSeconds_
                                     : std::max(interFrameGapMs_ / 1000.0, 0.001);
    // A line that never falls silent (another master, a chattering converter)
    // must not hold the request for ever.
    const double giveUp = clock_->NowSeconds() + silence + timeout;
    for (;;) {
        // ReceiveReply reports a closed port; an abort is noticed at the
        // transaction's own first wait.
        if (!port_->Active()) return false;
        if (Stopping()) return true;
        DiscardStaleInput();
        const double now = clock_->NowSeconds();
        const double left = lastLineActivity_ + silence - now;
        if (left <= 0 || now >= giveUp) break;
        port_->WaitReadable(std::clamp(static_cast<int>(left * 1000) + 1, 1, 4));
    }
    lineSuspect_ = replyDue_ = false;
    return true;
}

void TModbusMaster::DiscardStaleInput() {
    std::array<uint8_t, 256> bytes;
    for (;;) {
        const int n = port_->Read(bytes.data(), bytes.size());
        if (n <= 0) return;
        MarkLineActivity();
        if (replyDue_) NoteLateReply(lastSendAt_);
        if (!Background()) LogDiscarded(bytes.data(), n);
    }
}

void TModbusMaster::NoteLateReply(double sentAt) {
    const double late = clock_->NowSeconds() - sentAt;
    lateSeconds_ = std::clamp(std::max(lateSeconds_, late), 0.0, kLatestReplySeconds);
}

}  // namespace tarvo
