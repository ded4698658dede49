#include "TcpSlaveServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "ForeignMaster.h"
#include "SlaveCrc.h"
#include "net/MbapCodec.h"

namespace tarvo::sim {
namespace {

// Longest wait in one poll, so a stop request is seen soon after a signal.
constexpr int kIdlePollMs = 100;
// A reply nobody reads fills the socket's buffer; give up on it after this.
constexpr int kSendGiveUpMs = 200;

const auto kStart = std::chrono::steady_clock::now();

}  // namespace

TcpSlaveServer::~TcpSlaveServer() {
    EndClient();
}

int64_t TcpSlaveServer::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 kStart)
        .count();
}

int TcpSlaveServer::WaitMs(int64_t nowMs) const {
    const int silence = mbap_ ? -1 : assembler_.MsUntilSilence(nowMs);
    const int wait = silence >= 0 ? silence + 1 : kIdlePollMs;
    // Behind a Modbus TCP gateway the other master's frames never show.
    return mbap_ ? wait : extras_.WaitWithin(wait, nowMs);
}

void TcpSlaveServer::Run(const volatile std::sig_atomic_t* stop) {
    while (!*stop) {
        pollfd p[3] = {
            {listener_->Fd(), POLLIN, 0}, {client_, POLLIN, 0}, {extras_.ControlFd(), POLLIN, 0}};
        const int ready = ::poll(p, 3, WaitMs(NowMs()));
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) extras_.OnControl(p[2].revents);
        // The client's end first: a master that reconnects has closed its
        // old connection before it opens the new one, which must not be
        // refused as a second client.
        if (ready > 0 && client_ >= 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) Receive();
        if (ready > 0 && (p[0].revents & POLLIN)) TakeClient();
        if (mbap_)
            AnswerMbap(stop);
        else
            AnswerRtu(stop);
        EmitForeignWhenDue(stop);
    }
}

void TcpSlaveServer::TakeClient() {
    const int fd = listener_->Accept();
    if (fd < 0) return;
    if (client_ >= 0) {
        ::close(fd);  // one master at a time: the second is refused
        return;
    }
    client_ = fd;
    raw_.clear();
    assembler_.Clear();
}

void TcpSlaveServer::EndClient() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
    raw_.clear();
}

void TcpSlaveServer::Receive() {
    uint8_t buffer[512];
    const ssize_t n = ::recv(client_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return EndClient();
    if (n < 0) return;
    if (mbap_)
        raw_.insert(raw_.end(), buffer, buffer + n);
    else
        assembler_.Feed(buffer, static_cast<size_t>(n), NowMs());
}

std::vector<uint8_t> TcpSlaveServer::Answer(const std::vector<uint8_t>& frame,
                                            const volatile std::sig_atomic_t* stop) {
    return AfterDelay(responder_->Answer(frame, NowMs() / 1000.0, gatewayLine_), stop);
}

std::vector<uint8_t> TcpSlaveServer::AfterDelay(const SlaveAnswer& answer,
                                                const volatile std::sig_atomic_t* stop) {
    // Sleeps in short slices so that a stop request ends a long reply delay.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer.delayMs);
    while (!*stop && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return *stop ? std::vector<uint8_t>{} : answer.bytes;
}

void TcpSlaveServer::EmitForeignWhenDue(const volatile std::sig_atomic_t* stop) {
    if (mbap_ || !extras_.foreign || extras_.foreign->MsUntilDue(NowMs()) > 0) return;
    const ForeignExchange exchange = extras_.foreign->Next(NowMs());
    if (client_ < 0) return;  // nobody connected: the bytes are gone, as on a line
    Send(exchange.request);
    const std::vector<uint8_t> reply = AfterDelay(exchange.reply, stop);
    if (!reply.empty()) Send(reply);
}

void TcpSlaveServer::AnswerRtu(const volatile std::sig_atomic_t* stop) {
    std::vector<uint8_t> frame;
    while (!*stop && client_ >= 0 && assembler_.Next(NowMs(), &frame)) {
        const std::vector<uint8_t> reply = Answer(frame, stop);
        if (!reply.empty()) Send(reply);
    }
}

void TcpSlaveServer::AnswerMbap(const volatile std::sig_atomic_t* stop) {
    size_t length = 0;
    while (!*stop && client_ >= 0) {
        const MbapScan scan = ScanMbap(raw_.data(), raw_.size(), &length);
        if (scan == MbapScan::NeedMore) return;
        // A stream out of step cannot be read further, as a gateway finds.
        if (scan == MbapScan::Bad) return EndClient();
        const uint16_t id = MbapTransactionId(raw_.data());
        const std::vector<uint8_t> request = MbapToRtu(raw_.data(), length);
        raw_.erase(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(length));
        const std::vector<uint8_t> reply = Answer(request, stop);
        // A garbled reply (two modules at one address, a spoilt CRC) is
        // none to the gateway, which passes on only what checks.
        if (CrcMatches(reply.data(), reply.size())) Send(RtuToMbap(reply.data(), reply.size(), id));
    }
}

void TcpSlaveServer::Send(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    const int64_t giveUp = NowMs() + kSendGiveUpMs;
    while (client_ >= 0 && sent < bytes.size() && NowMs() < giveUp) {
        const ssize_t n =
            ::send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return EndClient();
        } else {
            pollfd p{client_, POLLOUT, 0};
            ::poll(&p, 1, 10);
        }
    }
}

}  // namespace tarvo::sim
