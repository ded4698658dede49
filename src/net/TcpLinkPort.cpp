/*
 * Serial port interface carried over a gateway socket. Open parses the device, connects and waits
 * out the gateway's greeting. SendData either wraps each RTU request in a Modbus TCP frame or
 * queues it as it is, and Flush pushes the queue without blocking. Receive takes one recv's worth
 * of bytes into out_ (RTU) or into raw_, where TakeMbapFrames hands on only the reply with the
 * current transaction id and keeps every other frame in discarded_. Read, ReadyForRead and
 * WaitReadable consume out_ from outHead_; a send or recv failure goes through Drop, which closes
 * the socket and sets dropped_.
 */
#include "TcpLinkPort.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "GatewayGreeting.h"
#include "MbapCodec.h"
#include "TcpConnect.h"

namespace tarvo {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 so that a passed deadline gives poll a zero wait (return at once) and never a
// negative one, which poll takes as waiting forever.
int MillisLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<int64_t>(left.count(), 0));
}

}  // namespace

TcpLinkPort::~TcpLinkPort() {
    Close();
}

namespace {

// A connection the gateway closes at once (busy with another client, its
// device away) is no connection: its words are kept as the reason.
int ConnectGreeted(const NetEndpoint& endpoint, int timeoutMs,
                   const std::function<bool()>& cancelled, std::string* error) {
    const int fd = ConnectTcp(endpoint.host, endpoint.port, timeoutMs, cancelled, error);
    if (fd < 0) return -1;
    // Only a greeting that reports the connection closed fails it; otherwise the socket is
    // returned as it is.
    const GatewayGreeting greeting = AwaitGatewayGreeting(fd, kGreetingMs);
    if (!greeting.closed) return fd;
    ::close(fd);
    *error = HostPortText(endpoint.host, endpoint.port) + ": " + ClosedAtOnceReason(greeting);
    return -1;
}

}  // namespace

// Same bound and cancel as Open, but no port state is kept: `endpoint` is filled whatever its
// framing, and the caller judges it.
int ConnectGateway(const SerialSettings& settings, NetEndpoint* endpoint, std::string* error) {
    if (!ParseEndpointDevice(settings.device, endpoint)) {
        if (error) *error = settings.device + ": not a network link";
        return -1;
    }
    std::string reason;
    // A zero or negative open time-out falls back to the 3000 ms default.
    const int timeout =
        settings.openTimeoutMs > 0 ? settings.openTimeoutMs : kDefaultConnectTimeoutMs;
    // The reason goes through a local because ConnectGreeted writes its error unconditionally,
    // while `error` here may be null.
    const int fd = ConnectGreeted(*endpoint, timeout, settings.openCancelled, &reason);
    if (fd < 0 && error) *error = reason;
    return fd;
}

bool TcpLinkPort::Open(const SerialSettings& settings, std::string* error) {
    // Reopening first drops the old socket and every buffer.
    Close();
    NetEndpoint endpoint;
    if (!ParseEndpointDevice(settings.device, &endpoint)) {
        if (error) *error = settings.device + ": not a network link";
        return false;
    }
    // Kept so that Renew can reach the same gateway with the same bound and cancel.
    endpoint_ = endpoint;
    connectTimeoutMs_ =
        settings.openTimeoutMs > 0 ? settings.openTimeoutMs : kDefaultConnectTimeoutMs;
    connectCancelled_ = settings.openCancelled;
    std::string reason;
    const int fd = Connect(&reason);
    if (fd < 0) {
        if (error) *error = reason;
        return false;
    }
    // State is set only after a successful connect, fd_ last, so Active turns true only once
    // framing and flags are in place.
    framing_ = endpoint.framing;
    dropped_ = false;
    answered_ = true;
    fd_ = fd;
    return true;
}

int TcpLinkPort::Connect(std::string* error) {
    return ConnectGreeted(endpoint_, connectTimeoutMs_, connectCancelled_, error);
}

// renewing_ keeps Active true through the Close and the Connect, so a watcher never sees the link
// down between them.
bool TcpLinkPort::Renew() {
    if (!Active()) return false;
    renewing_ = true;
    Close();
    std::string reason;
    const int fd = Connect(&reason);
    // Dropped before no longer renewing: whoever watches never sees the link
    // closed but not dropped.
    if (fd >= 0)
        fd_ = fd;
    else
        dropped_ = true;
    renewing_ = false;
    return fd >= 0;
}

bool TcpLinkPort::Close() {
    // The exchange hands the descriptor to one caller only, so it is closed once even if Close
    // runs twice.
    const int fd = fd_.exchange(-1);
    pendingTx_.clear();
    raw_.clear();
    out_.clear();
    outHead_ = 0;
    if (fd < 0) return true;
    return ::close(fd) == 0 || errno == EINTR;
}

void TcpLinkPort::Drop() {
    Close();
    dropped_ = true;
}

void TcpLinkPort::ClearDeviceBuffers() {
    pendingTx_.clear();
    ClearDeviceInput();
}

void TcpLinkPort::ClearDeviceInput() {
    // What the socket holds now goes too; a Modbus TCP frame cut in two by
    // this moment keeps its head, or its tail would read as a frame.
    while (Receive()) {
    }
    // With answered_ true, TakeMbapFrames moves every whole frame left in raw_ to discarded_; only
    // a partial frame stays.
    if (framing_ == NetFraming::Mbap) {
        answered_ = true;  // no request is under way: whatever is whole is stale
        TakeMbapFrames();
    }
    // Then everything already handed on for the master is thrown away too.
    out_.clear();
    outHead_ = 0;
}

int TcpLinkPort::SendData(const uint8_t* data, size_t length) {
    if (!Active()) return -1;
    if (framing_ == NetFraming::Mbap) {
        // The id is bumped before wrapping and wraps from 65535 to 0; an empty frame means the
        // request could not be wrapped, and nothing is queued.
        const std::vector<uint8_t> frame = RtuToMbap(data, length, ++transactionId_);
        if (frame.empty()) return -1;
        // Marks a request as under way; its frame is kept for WireFrame and the reply slot is
        // emptied until a matching reply arrives.
        answered_ = false;
        wireRequest_ = frame;
        wireReply_.clear();
        pendingTx_.insert(pendingTx_.end(), frame.begin(), frame.end());
    } else {
        pendingTx_.insert(pendingTx_.end(), data, data + length);
    }
    Flush();
    // The full length is reported even when part of it still waits in pendingTx_; -1 only when
    // Flush dropped the link.
    return Active() ? static_cast<int>(length) : -1;
}

void TcpLinkPort::Flush() {
    size_t done = 0;
    // Sends as much as the socket takes now: EAGAIN stops with the rest kept, a zero return just
    // stops, any other error drops the link.
    while (done < pendingTx_.size() && Active()) {
        const ssize_t n = ::send(fd_, pendingTx_.data() + done, pendingTx_.size() - done,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && errno != EAGAIN) Drop();
            break;
        }
    }
    // After a drop Close has already emptied pendingTx_, so erasing `done` bytes would run past
    // its end.
    if (Active()) pendingTx_.erase(pendingTx_.begin(), pendingTx_.begin() + done);
}

int TcpLinkPort::NotYetSend() {
    if (!pendingTx_.empty()) Flush();
    return static_cast<int>(pendingTx_.size());
}

bool TcpLinkPort::WaitSent(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    while (NotYetSend() > 0 && Active()) {
        pollfd p{fd_, POLLOUT, 0};
        // A time-out or poll error gives false; a writable socket goes round again to flush more.
        if (::poll(&p, 1, MillisLeft(deadline)) <= 0) return false;
    }
    return pendingTx_.empty();
}

bool TcpLinkPort::Receive() {
    if (!Active()) return false;
    uint8_t buffer[512];
    // At most 512 bytes per call; callers loop or call again for more.
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    // A zero return is the gateway's EOF.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        Drop();  // the gateway closed or reset the connection
        return false;
    }
    if (n < 0) return false;
    // Once the master has read everything, the buffer restarts at 0 instead of growing.
    if (outHead_ == out_.size()) {
        out_.clear();
        outHead_ = 0;
    }
    if (framing_ == NetFraming::Rtu) {
        out_.insert(out_.end(), buffer, buffer + n);
    } else {
        raw_.insert(raw_.end(), buffer, buffer + n);
        TakeMbapFrames();
    }
    return true;
}

void TcpLinkPort::TakeMbapFrames() {
    for (;;) {
        size_t length = 0;
        // ScanMbap reports the length of the whole first frame at the start of raw_.
        const MbapScan scan = ScanMbap(raw_.data(), raw_.size(), &length);
        if (scan == MbapScan::NeedMore) return;
        if (scan == MbapScan::Bad) {
            // Out of step with the stream: nothing in it can be trusted.
            discarded_.push_back(std::move(raw_));
            raw_.clear();
            return;
        }
        const uint8_t* frame = raw_.data();
        // Example: after SendData with id 7, a late reply with id 6 goes to discarded_. A frame
        // with id 7 is converted and sets answered_, so a repeat of id 7 is discarded too.
        if (!answered_ && MbapTransactionId(frame) == transactionId_) {
            const std::vector<uint8_t> rtu = MbapToRtu(frame, length);
            out_.insert(out_.end(), rtu.begin(), rtu.end());
            wireReply_.assign(frame, frame + length);
            answered_ = true;
        } else {
            discarded_.emplace_back(frame, frame + length);
        }
        // The consumed frame is cut off and the loop looks for another in the same chunk.
        raw_.erase(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(length));
    }
}

int TcpLinkPort::ReadyForRead() {
    // At most one non-blocking recv, and only when nothing is waiting; this never blocks.
    if (Ready() == 0) Receive();
    return static_cast<int>(Ready());
}

int TcpLinkPort::Read(uint8_t* buffer, size_t length) {
    // -1 only when the link is gone and nothing is left: bytes taken in before a drop are still
    // served. An active link with nothing yet gives 0.
    if (Ready() == 0) {
        if (!Active()) return -1;
        Receive();
        if (!Active() && Ready() == 0) return -1;
    }
    const size_t n = std::min(length, Ready());
    std::copy_n(out_.data() + outHead_, n, buffer);
    outHead_ += n;
    return static_cast<int>(n);
}

bool TcpLinkPort::WaitReadable(int timeoutMs) {
    // Bytes already taken in need no wait and no clock.
    if (Ready() > 0) return true;
    const int whole = std::max(timeoutMs, 0);
    const auto deadline = Clock::now() + std::chrono::milliseconds(whole);
    // The first poll waits the whole time-out, later ones only what remains; a drop ends the loop
    // with false.
    for (int wait = whole; Ready() == 0 && Active(); wait = MillisLeft(deadline)) {
        pollfd p{fd_, POLLIN, 0};
        const int n = ::poll(&p, 1, wait);
        // EINTR just goes round again.
        if (n < 0 && errno != EINTR) return false;
        // Readable also at EOF or a reset, which Receive turns into a drop.
        if (n > 0) Receive();
        if (Ready() > 0) break;
        // Woken with nothing for us (a stale frame taken away, half a header).
        if (MillisLeft(deadline) == 0) return false;
    }
    return Ready() > 0;
}

int TcpLinkPort::ReadDiscarded(uint8_t* buffer, size_t length) {
    if (discarded_.empty()) return 0;
    // One piece per call; a piece longer than `length` is cut short and its rest is lost.
    const std::vector<uint8_t> piece = std::move(discarded_.front());
    discarded_.pop_front();
    const size_t n = std::min(length, piece.size());
    std::copy_n(piece.begin(), n, buffer);
    return static_cast<int>(n);
}

}  // namespace tarvo
