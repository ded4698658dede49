// Keeping a late or stray reply from being taken for a request's answer.
// After a transaction without a clean answer, the next request waits until
// the line has been silent long enough, and every byte that arrives before
// a request is sent is thrown away (and logged for a window's transaction),
// as is what waits when the port is opened; a try that failed on bytes that
// were no answer is sent again only once the line has fallen silent. On a
// link that may hold a reply back for any time (RTU over TCP) no silence
// proves it will not come: the link is made anew before the next request to
// that module.
#include <algorithm>
#include <array>

#include "ModbusMaster.h"

namespace tarvo {
namespace {

// A reply later than this is not waited for any more.
constexpr double kLatestReplySeconds = 10.0;

}  // namespace

bool TModbusMaster::WaitQuietLine() {
    // A link that tells replies apart by a transaction id throws a late one
    // away itself: no silence needs waiting for.
    if (port_->DelimitsFrames()) lineSuspect_ = replyDue_ = false;
    if (!lineSuspect_) return true;
    // An unanswered request's reply may come as late as the lateness already
    // seen from this module, and that request's time-out beyond that;
    // otherwise only the rest of a damaged reply or noise can follow. A late
    // reply of another slave carries its own address and is refused as such,
    // so a request to another address (a scan) need not wait for it.
    const double timeout = TimeoutNow() / 1000.0;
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
    // Same length, same function: a held reply to this module would pass for
    // the answer to the next request. The silence above still covers a late
    // reply on the gateway's serial line.
    if (sameSlave && dueOnLink_ && port_->HoldsLateReplies()) return RenewLink();
    return true;
}

bool TModbusMaster::RenewLink() {
    dueOnLink_ = false;
    // A failed renewal is a lost connection, which the fronts tell.
    if (!port_->Renew()) return false;
    RecordLinkEvent(LinkEvent::Renewed);
    return true;
}

void TModbusMaster::AwaitGapSilence(uint32_t startTick) {
    // At least 1 ms: no gap is known before a port was opened.
    const double gap = std::max<int>(interFrameGapMs_, 1) / 1000.0;
    for (;;) {
        if (!port_->Active() || Stopping()) return;
        DiscardStaleInput();
        const double left = lastLineActivity_ + gap - clock_->NowSeconds();
        if (left <= 0 || Deadline(startTick)) return;
        port_->WaitReadable(std::clamp(static_cast<int>(left * 1000) + 1, 1, 4));
    }
}

void TModbusMaster::DiscardInputOnOpen() {
    // Nothing has been asked on this opening yet: a byte that comes before
    // the first request is measured from the opening, not from a request of
    // the old connection seconds ago, which would have the first request
    // wait out that much silence (a gateway's "Device open failure" at every
    // attempt while its device was away made it ten seconds).
    lastSendAt_ = clock_->NowSeconds();
    lateSeconds_ = 0;
    // Nothing asked on the old connection can come on this one.
    dueOnLink_ = false;
    // Whatever waits before the first request was meant for an earlier
    // program on this port (a reply to its cancelled request).
    std::array<uint8_t, 256> bytes;
    for (;;) {
        const int n = port_->Read(bytes.data(), bytes.size());
        if (n <= 0) return;
        LogDiscarded(bytes.data(), n);
        RecordDiscarded(bytes.data(), n);
    }
}

void TModbusMaster::LogPortDiscards() {
    std::array<uint8_t, 512> bytes;
    for (;;) {
        const int n = port_->ReadDiscarded(bytes.data(), bytes.size());
        if (n <= 0) return;
        if (!Background()) LogDiscarded(bytes.data(), n);
        RecordDiscarded(bytes.data(), n);
    }
}

void TModbusMaster::DiscardStaleInput() {
    // A link that tells replies apart by a transaction id throws a stale one
    // away when it comes: no read is needed before the request.
    if (port_->DelimitsFrames()) return LogPortDiscards();
    std::array<uint8_t, 256> bytes;
    for (;;) {
        const int n = port_->Read(bytes.data(), bytes.size());
        if (n <= 0) return LogPortDiscards();
        MarkLineActivity();
        if (replyDue_) NoteLateReply(lastSendAt_);
        if (!Background()) LogDiscarded(bytes.data(), n);
        RecordDiscarded(bytes.data(), n);
    }
}

void TModbusMaster::NoteLateReply(double sentAt) {
    const double late = clock_->NowSeconds() - sentAt;
    lateSeconds_ = std::clamp(std::max(lateSeconds_, late), 0.0, kLatestReplySeconds);
}

}  // namespace tarvo
