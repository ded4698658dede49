// One transaction on the line: send with retries on the first reply byte,
// then collect, check and interpret the reply; a complete reply that does
// not answer the request is a failed try as well.
#include <algorithm>

#include "MasterTexts.h"
#include "ModbusMaster.h"

namespace tarvo {
namespace {

// Results of a complete frame that cannot be the answer to the request: of
// another function, length or echo, or damaged (a stray reply to an earlier
// request, cut at this request's reply length, fails its CRC).
bool IsNonAnswer(int32_t result) {
    return result == kResultWrongFunction || result == kResultWrongSlave ||
           result == kResultBadLength || result == kResultBadFormat || result == kResultCrc;
}

}  // namespace

int32_t TModbusMaster::SendRequest() {
    tries_ = 0;
    requestSent_ = false;
    if (!port_->Active()) return -130;
    if (state_ != kStateRequestBuilt) return -1;
    if (sending_) return -120;
    // After "取消" nothing more goes on the line. (The abort flag of a closing
    // window is first tested after the hand-over, as it always was.)
    if (cancelForeground_ && !Background()) {
        state_ = kStateIdle;
        result_ = kResultCancelled;
        return -1;
    }
    replyLength_ = expectedLength_;
    return SendAttempts();
}

int32_t TModbusMaster::SendAttempts() {
    const bool background = Background();
    const uint8_t retries = RetriesNow();
    for (;;) {
        if (busIdleWait_ && WaitBusIdle(background) < 0) return -1;
        if (HandOver() < 0) return -1;
        // A broadcast gets no answer; without retries the whole reply falls
        // under ReceiveReply's single time-out, unless its first byte has a
        // window of its own.
        if (targetAddress_ == 0 || (retries == 0 && limits_.firstByteMs <= 0)) break;
        if (!background) {
            if (tries_ == 0)
                ShowStatusText(MasterStatus::StartSend, Colour::ButtonFace());
            else
                ShowStatusText(MasterStatus::Retry, kRed);
        }
        bool matched = false;
        const uint32_t attemptStart = clock_->TickMs();
        if (AwaitFirstByte(&matched) < 0) return -1;
        if (matched) break;
        if (++tries_ > retries) {
            result_ = kResultTimeout;
            return -1;
        }
        // A wrong first byte is mostly the head of a stray frame: its tail
        // must not use up the tries that follow.
        if (received_ > 0) AwaitGapSilence(attemptStart);
    }
    if (!background) {
        LogRequest();
        ShowStatusText(targetAddress_ != 0 ? MasterStatus::WaitReply : MasterStatus::Clear,
                       Colour::ButtonFace());
    }
    return 0;
}

int32_t TModbusMaster::WaitBusIdle(bool background) {
    // The converter asserts DSR while nobody else drives the RS-485 pair.
    if (!background) ShowStatusText(MasterStatus::WaitBusIdle, kYellow);
    const uint32_t start = clock_->TickMs();
    for (;;) {
        if (Stopping()) {
            state_ = kStateIdle;
            return -1;
        }
        if (Deadline(start)) {
            result_ = kResultTimeout;
            received_ = 0;
            return -1;
        }
        if (port_->Dsr()) return 0;
        clock_->Sleep(0.001);
    }
}

int32_t TModbusMaster::HandOver() {
    // Re-sends of one request keep their pace; the quiet wait is between requests.
    if (tries_ == 0 && !WaitQuietLine()) {
        state_ = kStateIdle;
        return -1;
    }
    // "取消" during the quiet wait: the request is not sent.
    if (cancelForeground_ && !Background()) {
        state_ = kStateIdle;
        return -1;
    }
    WaitLineSilence();
    sending_ = 1;
    ResetReceive();
    replyComplete_ = replyChecked_ = false;
    // Output is normally drained before the reply is awaited; only a request
    // that never left has leftovers to throw away.
    if (outputStuck_) port_->ClearDeviceBuffers();
    outputStuck_ = false;
    // Whatever came before the request cannot be its answer.
    DiscardStaleInput();
    // Until a clean answer comes, this request's reply is due (a broadcast
    // gets none).
    lineSuspect_ = replyDue_ = dueOnLink_ = targetAddress_ != 0;
    dueAddress_ = targetAddress_;
    dueTimeoutMs_ = TimeoutNow();
    const uint32_t start = clock_->TickMs();
    const int32_t put = PutFrameOnLine(start);
    sending_ = 0;
    ++sends_;
    // The request's end is the line's last activity.
    lastSendAt_ = lastLineActivity_ = clock_->NowSeconds();
    if (tries_ == 0) firstSendAt_ = lastSendAt_;
    return put;
}

int32_t TModbusMaster::PutFrameOnLine(uint32_t startTick) {
    // Handing over and draining share one time-out: a transmitter that never
    // drains (stuck handshake) must not hang us.
    int done = 0;
    for (;;) {
        if (done < requestLength_) {
            const int n = port_->SendData(txFrame_.data() + done, requestLength_ - done);
            // Bytes the driver took go out whatever happens to us now.
            if (n > 0) requestSent_ = true;
            // A failed write leaves the reply wait to time out, as a lost request does.
            done = n < 0 ? requestLength_ : done + n;
        }
        if (done >= requestLength_ && port_->NotYetSend() == 0) return 0;
        if (Stopping()) {
            state_ = kStateIdle;
            return -1;
        }
        if (Deadline(startTick)) {
            outputStuck_ = true;
            result_ = kResultTimeout;
            return -1;
        }
        port_->WaitSent(WaitSliceMs(startTick));
    }
}

int32_t TModbusMaster::AwaitFirstByte(bool* matched) {
    const uint32_t start = clock_->TickMs();
    const int64_t window = limits_.firstByteMs > 0 ? limits_.firstByteMs : TimeoutNow();
    for (uint32_t now = start;; now = clock_->TickMs()) {
        if (Stopping()) {
            state_ = kStateIdle;
            return -1;
        }
        // ReceiveReply reports the closed port.
        if (!port_->Active()) return -1;
        const int64_t left = window - static_cast<int64_t>(now - start);
        if (left < 0) return 0;
        uint8_t byte = 0;
        // Waiting first and reading once keeps a reply to two system calls.
        if (port_->WaitReadable(static_cast<int>(std::clamp<int64_t>(left + 1, 1, kWaitSliceMs))) &&
            port_->Read(&byte, 1) == 1) {
            rawRx_[0] = byte;
            rxFrame_[0] = byte;
            received_ = 1;
            MarkLineActivity();
            *matched = byte == txFrame_[0];
            return 0;
        }
    }
}

int32_t TModbusMaster::ReceiveReply() {
    const bool background = Background();
    if (!port_->Active()) {
        state_ = kStateIdle;
        result_ = kResultPortClosed;
        return result_;
    }
    if (Stopping()) {
        state_ = kStateIdle;
        result_ = StopResult();
        return result_;
    }
    if (state_ != kStateRequestBuilt) {
        // Nothing was sent, so no reply can belong to this call.
        state_ = kStateIdle;
        result_ = kResultUnsupported;
        return result_;
    }
    if (targetAddress_ == 0 && result_ == kResultInProgress) {
        state_ = kStateIdle;
        result_ = kResultOk;
        return result_;
    }
    state_ = kStateAwaitingReply;
    do {
        if (CollectReply() < 0) return result_;
    } while (ResendAfterNonAnswer());
    // The silence before the next request counts from the end of a failure.
    if (result_ != kResultOk) MarkLineActivity();
    if (!background) {
        LogReply();
        LogPortDiscards();
        LogResult();
        ShowStatusText(MasterStatus::Clear, Colour::ButtonFace());
    }
    state_ = kStateIdle;
    return result_;
}

int32_t TModbusMaster::CollectReply() {
    const uint32_t start = clock_->TickMs();
    for (uint32_t now = start;;) {
        if (!port_->Active() || Stopping()) {
            state_ = kStateIdle;
            result_ = port_->Active() ? StopResult() : kResultPortClosed;
            return -1;
        }
        if (result_ != kResultInProgress) return 0;  // complete, or left by SendRequest
        if (Deadline(start, now)) {
            result_ = kResultTimeout;
            return 0;
        }
        // Take what has come without asking the clock between pieces; a
        // reply that came whole costs no reading of it.
        if (port_->WaitReadable(WaitSliceMs(start, now))) {
            while (result_ == kResultInProgress && TakeReplyBytes()) {
            }
            AwaitRestOfReply(start);
        }
        if (result_ == kResultInProgress) now = clock_->TickMs();
    }
}

void TModbusMaster::AwaitRestOfReply(uint32_t startTick) {
    // A reply under way comes a character at a time; waking for each (45 a
    // read of ten values) costs more than the reading. What it still lacks
    // cannot come before its characters' time: sleep that long in one wait
    // (a read of ten values at 19200: 25 ms) and take it whole, its end
    // stamped as late as the wake (a fraction of a character). A reply
    // slower than its characters' time is waited for by the port, as any
    // reply. A stop wakes the sleep at once; a port closed under us is seen
    // within kLongestRestSeconds, and the time-out is kept to the
    // millisecond.
    constexpr double kLongestRestSeconds = 0.05;
    if (result_ != kResultInProgress || received_ == 0 || characterSeconds_ <= 0) return;
    const int missing = int(expectedLength_) - int(received_);
    if (missing <= 0) return;
    const int64_t leftMs = TimeoutNow() - static_cast<int64_t>(clock_->TickMs() - startTick);
    const double seconds =
        std::min({missing * characterSeconds_, kLongestRestSeconds, (leftMs + 1) / 1000.0});
    if (seconds > 0 && !Stopping()) clock_->SleepUnlessWoken(seconds, stopWake_);
}

bool TModbusMaster::ResendAfterNonAnswer() {
    if (!IsNonAnswer(result_) || targetAddress_ == 0 || tries_ >= RetriesNow()) return false;
    if (!Background()) LogDiscarded(rawRx_.data(), received_);
    RecordDiscarded(rawRx_.data(), received_, result_);
    ++tries_;
    AwaitGapSilence(clock_->TickMs());
    // An exception reply of another function had shortened it.
    expectedLength_ = replyLength_;
    // Its outcome is in the result: in progress once sent again, or the
    // time-out, a stop or a closed port, which CollectReply reports.
    SendAttempts();
    state_ = kStateAwaitingReply;
    return true;
}

bool TModbusMaster::TakeReplyBytes() {
    // Up to the function code first: an exception reply is shorter. Then
    // what the reply still lacks, in one read: bytes beyond the expected
    // length stay in the port and are dropped before the next request.
    const size_t limit = std::min<size_t>({expectedLength_, rxCapacity_, 255});
    const size_t want = received_ < 2 ? std::min<size_t>(2, limit) - received_ : limit - received_;
    if (want == 0 || received_ >= limit) return false;
    const int n = port_->Read(rawRx_.data() + received_, want);
    if (n <= 0) return false;
    // Fewer than asked: the port had no more just now, and asking again
    // would be a read that finds nothing; the next wait sees what follows.
    const bool more = size_t(n) == want;
    std::copy_n(rawRx_.data() + received_, n, rxFrame_.data() + received_);
    received_ = static_cast<uint8_t>(received_ + n);
    // One stamp for the piece: its last byte has just arrived.
    MarkLineActivity();
    // An exception reply is address, function | 0x80, code and CRC.
    if (received_ == 2 && (rxFrame_[1] & 0x80)) expectedLength_ = 5;
    if (received_ >= limit) FinishReply();
    return more;
}

void TModbusMaster::FinishReply() {
    // With re-sends behind it, this reply may answer an earlier attempt and
    // the later attempt's reply may still be on its way.
    if (tries_ > 0)
        NoteLateReply(firstSendAt_);
    else
        replyDue_ = false;
    replyAt_ = lastLineActivity_;
    replyComplete_ = true;
    const int32_t c = CheckFrame(received_);
    replyChecked_ = c == 1;
    if (c == 1) {
        result_ = ParseReply();
        if (result_ == kResultOk && tries_ == 0) {
            lineSuspect_ = false;
            lateSeconds_ = 0;
        }
    } else if (c == -140)
        result_ = kResultWrongSlave;
    else if (c == -10)
        result_ = kResultCrc;
    else
        result_ = kResultBadLength;
}

void TModbusMaster::WaitLineSilence() {
    if (interFrameGapMs_ == 0) return;
    const double target = lastLineActivity_ + interFrameGapMs_ / 1000.0;
    for (double now = clock_->NowSeconds(); now < target; now = clock_->NowSeconds())
        clock_->Sleep(target - now);
}

void TModbusMaster::MarkLineActivity() {
    lastLineActivity_ = clock_->NowSeconds();
}

}  // namespace tarvo
